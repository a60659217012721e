namespace cpp kickvale.transport.getUserGoods

include "clientInfo.thrift"
include "goods.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, goods.Goods> UserGoodsList,
}
