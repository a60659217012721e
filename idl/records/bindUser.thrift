namespace cpp kickvale.transport.bindUser

include "clientInfo.thrift"

// GType holds a kickvale::Account::GuidType.
struct Request {
  1: i32 UserId,
  5: string GUID,
  10: i32 GType,
  15: string Token,
  100: clientInfo.structClientInfo ClientInfo,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
