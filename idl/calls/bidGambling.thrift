namespace cpp kickvale.transport.bidGambling

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // The user's total on each outcome after this bet.
  10: i32 GamblingMatchId,
  15: i32 AWin,
  16: i32 BWin,
  17: i32 Draw,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
