namespace cpp kickvale.transport.buyPackage

include "Player.thrift"
include "clientInfo.thrift"
include "goods.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i8 PackageId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, Player.Player> Players,
  15: list<goods.Goods> Goods,
}
