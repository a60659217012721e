namespace cpp kickvale.transport.responceFriend

include "clientInfo.thrift"

enum FriendResponceType {
  FRP_PASS = 0,
  FRP_REFUSE = 1,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 ResponceFriendId,
  20: FriendResponceType SolveResult,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
