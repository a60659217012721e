namespace cpp kickvale.transport.getUserBriefPlayers

include "clientInfo.thrift"
include "userBriefInfo.thrift"

enum BRIEF_TEAM_TYPE {
  BTT_CURRENT_TEAM = 0,
  BTT_CHAMPION_TEAM = 1,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: BRIEF_TEAM_TYPE BriefTeamType = BRIEF_TEAM_TYPE.BTT_CURRENT_TEAM,
  15: i32 CpInstanceId = 0,
}

struct Response {
  1: i8 Result,
  2: string Message,
  9: i16 TeamFormationId,
  10: map<i16, userBriefInfo.structPlayerBrief> PlayersBriefDict,
}
