namespace cpp kickvale.transport.getUDID

include "clientInfo.thrift"

struct Request {
  1: i32 UserId,
  100: clientInfo.structClientInfo ClientInfo,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: string UDID,
}
