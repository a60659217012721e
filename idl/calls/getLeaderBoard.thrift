namespace cpp kickvale.transport.getLeaderBoard

include "clientInfo.thrift"
include "guild.thrift"
include "userBriefInfo.thrift"

enum LeadBoardDef {
  PLAYER = 0,
  GUILD = 1,
  TOP_PLAYER = 2,
  CREDIT = 3,
  REPUTATION = 4,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: LeadBoardDef LeadBoardType,
}

struct Response {
  1: i8 Result,
  2: string Message,
  // Keyed by the place shown on the row.
  5: map<i8, userBriefInfo.structUserBriefBase> userLeadBoardList,
  6: list<guild.structGuildBase> guildLeadBoardList,
  // Negative when the user has no place on the board.
  10: i32 MyPos,
}
