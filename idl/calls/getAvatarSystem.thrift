namespace cpp kickvale.transport.getAvatarSystem

include "clientInfo.thrift"
include "AvatarSystem.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: bool FreeOnly = false,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, AvatarSystem.Avatar> Avatars,
}
