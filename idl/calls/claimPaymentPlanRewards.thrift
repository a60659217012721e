namespace cpp kickvale.transport.claimPaymentPlanRewards

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i8 Type,
  // Always the opposite of each other.
  20: bool SpecialOffer,
  30: bool Offer,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: reward.structRewards Rewards,
}
