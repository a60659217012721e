namespace cpp kickvale.transport.getWinningQuestions

include "clientInfo.thrift"
include "winningQuestion.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: winningQuestion.SHEET_TYPE SheetType,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: winningQuestion.structSheet Sheet,
}
