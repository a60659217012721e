namespace cpp kickvale.transport.claimInvitationRewards

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: list<i32> RewardsForInvitingIds,
  20: list<i32> FPRewardsForInvitingIds,
  30: bool Reward,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: reward.structRewards Rewards,
}
