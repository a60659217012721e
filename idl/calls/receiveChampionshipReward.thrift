namespace cpp kickvale.transport.receiveChampionshipReward

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 ctId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
