namespace cpp kickvale.transport.answerWinningQuestions

include "clientInfo.thrift"
include "reward.thrift"
include "winningQuestion.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 sheetId,
  15: i32 questionId,
  // -1 when a daily question timed out.
  20: i8 answerId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: bool isCorrect,
  10: reward.structRewards QuestionReward,
  15: reward.structRewards SheetReward,
  20: winningQuestion.structSheetStatic SheetStatic,
}
