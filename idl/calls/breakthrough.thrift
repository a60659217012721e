namespace cpp kickvale.transport.breakthrough

include "Player.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 TargetPlayerId,
  15: list<i32> SourceGoodsIdList,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: i32 SoftMoneyLeft,
  6: i32 JokerLeft,
  10: map<i32, i8> PlayersState,
  15: Player.Player RankupPlayer,
}
