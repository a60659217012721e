namespace cpp kickvale.transport.getChampionshipMatchLog

include "clientInfo.thrift"

// The squads (Userteam) and the match (GameResult) are each encoded on their own.
struct structChampionshipMatchLog {
  1: i32 Id,
  5: i32 UserId0,
  10: string UserName0,
  11: string UserProfile0,
  15: i32 UserId1,
  20: string UserName1,
  21: string UserProfile1,
  25: i8 Score0,
  26: i8 Score1,
  45: binary UserTeam0,
  50: binary UserTeam1,
  55: binary Playback,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // -1: not a guild cup.
  6: i32 GuildId = -1,
  10: i32 MatchId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: structChampionshipMatchLog ChampionshipMatchLog,
}
