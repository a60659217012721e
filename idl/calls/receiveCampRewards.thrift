namespace cpp kickvale.transport.receiveCampRewards

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: list<reward.structRewards> RewardsList,
}
