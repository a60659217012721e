namespace cpp kickvale.transport.getTaskRewards

include "clientInfo.thrift"
include "rewardBrief.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  // Keyed by task id; the rewards of its steps in step order.
  5: map<i32, list<rewardBrief.structRewardBrief>> AllTasksRewardsList,
}
