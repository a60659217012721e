namespace cpp kickvale.transport.userVisitLog

include "clientInfo.thrift"

struct Request {
  1: i32 UserId,
  100: clientInfo.structClientInfo ClientInfo,
  200: string UUID,
  300: i32 Step,
  400: string Comment,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
