namespace cpp kickvale.transport.receiveTaskRewards

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 TaskId,
}

// Also decodes the online-rewards reply, whose field 5 is the same.
struct Response {
  1: i8 Result,
  2: string Message,
  5: reward.structRewards Rewards,
}
