namespace cpp kickvale.transport.getGlobalVals

include "clientInfo.thrift"
include "globalVals.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  2: i32 UserId,
  5: string ClientMD5,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: globalVals.structGlobalVals GlobalVals,
}
