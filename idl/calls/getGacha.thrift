namespace cpp kickvale.transport.getGacha

include "Player.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i8 GachaId,
  // True when the draw is bought at its direct price.
  15: bool IsDirect = false,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: i8 GachaStatus,
  10: map<i32, Player.Player> Players,
  15: i32 LastGachaFreeTime,
}
