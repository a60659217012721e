namespace cpp kickvale.transport.getPlayersDic

include "clientInfo.thrift"
include "Player.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: string ClientMD5,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, Player.Player> PlayersDic,
}
