namespace cpp kickvale.transport.getReputationChangeList

include "clientInfo.thrift"
include "rewardBrief.thrift"

// The client takes the exchange offers from the global values instead.

struct ReputationChangeItem {
  1: i8 Id,
  5: i16 Cost,
  6: string Description,
  10: rewardBrief.structRewardBrief Contents,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i8, ReputationChangeItem> ItemList,
}
