namespace cpp kickvale.transport.usePieces

include "clientInfo.thrift"
include "Player.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: list<i32> GoodsIdList,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, Player.Player> PlayersGot,
  6: map<i32, i16> Goods2Remove,
  10: i32 Joker,
}
