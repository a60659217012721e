namespace cpp kickvale.transport.getVoteGirlInfo

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: i16 CrtVoteCount,
  20: i16 VoteCountLimit = 5,
  30: list<i16> VoteCosts,
  40: string VoteRule,
}
