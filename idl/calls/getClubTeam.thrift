namespace cpp kickvale.transport.getClubTeam

include "clientInfo.thrift"
include "clubBase.thrift"
include "goods.thrift"
include "matchMode.thrift"
include "userteam.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 ClubId,
  15: matchMode.MatchMode MatchMode,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: userteam.Userteam UserTeam,
  10: clubBase.ClubBase ClubBase,
  15: list<goods.Goods> DropOut,
}
