namespace cpp kickvale.transport.buyTrainroom

include "clientInfo.thrift"

// Names no room: the screen keeps the room it offered.
struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
