namespace cpp kickvale.transport.levelUpSoul

include "Player.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 TargetPlayerId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: i32 SoftMoneyLeft,
  10: i32 BallSoulLeft,
  15: Player.Player UpdatedPlayer,
  20: map<i32, i8> PlayersState,
}
