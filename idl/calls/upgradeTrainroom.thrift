namespace cpp kickvale.transport.upgradeTrainroom

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i8 RoomId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
