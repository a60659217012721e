namespace cpp kickvale.transport.readPvPMatchLog

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: bool AttackNotice = true,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
