namespace cpp kickvale.transport.receiveOnlineRewards

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

// The client decodes this reply with receiveTaskRewards::Response.
struct Response {
  1: i8 Result,
  2: string Message,
  5: reward.structRewards Reward,
}
