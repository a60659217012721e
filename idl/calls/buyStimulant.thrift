namespace cpp kickvale.transport.buyStimulant

include "clientInfo.thrift"

// The pack size and price come from the global values.
struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
