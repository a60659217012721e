namespace cpp kickvale.transport.searchOpConfirm

include "clientInfo.thrift"

// The reply is never read, so the call has no Response.

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}
