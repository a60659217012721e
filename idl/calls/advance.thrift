namespace cpp kickvale.transport.advance

include "Player.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 TargetPlayerId,
  15: list<i32> SourcePlayersIdList,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: i32 SoftMoney,
  6: i32 Crystal,
  10: map<i32, i8> PlayersState,
  15: Player.Player AdvancedPlayer,
}
