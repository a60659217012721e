namespace cpp kickvale.transport.autoLogin

include "clientInfo.thrift"

struct Request {
  1: i32 UserId,
  15: string AccountToken,
  100: clientInfo.structClientInfo ClientInfo,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: i16 ServerId,
  10: string NewGameToken,
}
