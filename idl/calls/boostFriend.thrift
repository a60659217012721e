namespace cpp kickvale.transport.boostFriend

include "clientInfo.thrift"
include "userbase.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 FriendId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: userbase.Userbase UserBase,
}
