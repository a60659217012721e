namespace cpp kickvale.transport.changeReputation

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 ChangeId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: reward.structRewards Rewards,
}
