namespace cpp kickvale.transport.getGamblingMatchs

include "clientInfo.thrift"
include "gambling.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  // Keyed by the signed day offset from today.
  5: map<i8, list<gambling.GamblingMatch>> GamblingMatchList,
}
