namespace cpp kickvale.transport.getReputationHistory

include "clientInfo.thrift"

struct MatchLog {
  1: i32 MatchId,
  5: i32 MatchTime,
  6: bool IsMyAttack,
  7: string opName,
  8: string opProfile,
  10: string MatchMessage,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<MatchLog> MatchLogList,
}
