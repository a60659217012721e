namespace cpp kickvale.transport.wipeOut

include "clientInfo.thrift"
include "matchMode.thrift"
include "reward.thrift"
include "userbase.thrift"

// The user id travels at field 2, and there is no TeamId0.
struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  2: i32 UserId,
  11: i32 TeamId1,
  15: matchMode.MatchMode MatchMode,
  20: i16 MatchCount,
}

struct Response {
  1: i8 Result,
  2: string Message,
  20: list<reward.structRewards> RewardsList,
  30: userbase.Userbase UserBase,
}
