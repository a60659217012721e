namespace cpp kickvale.transport.receiveChapterHardMoney

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // The chapter id times 10, plus 1 for the hard mode.
  10: i16 ChapterId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
