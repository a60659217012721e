namespace cpp kickvale.transport.voteGirl

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i16 GirlId,
  20: i16 VoteCount,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: reward.structRewards Reward,
}
