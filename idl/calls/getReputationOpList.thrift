namespace cpp kickvale.transport.getReputationOpList

include "clientInfo.thrift"
include "userBriefInfo.thrift"
include "userbase.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<userBriefInfo.structUserBriefBase> ReputationOpList,
  20: userbase.Userbase UserBase,
}
