namespace cpp kickvale.transport.getBroadcasting

include "clientInfo.thrift"
include "broadcasting.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: bool IsGlobal = false,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<broadcasting.ABroadcasting> BroadcastingList,
}
