namespace cpp kickvale.transport.getFriends

include "clientInfo.thrift"
include "userBriefInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<userBriefInfo.structUserBriefBase> Friends,
  15: list<userBriefInfo.structUserBriefBase> GuildFriends,
}
