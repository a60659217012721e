namespace cpp kickvale.transport.getChampionshipVsMap

include "championship.thrift"
include "clientInfo.thrift"

struct ChampionshipVsInfo {
  2: i32 UserId,
  4: string UserName,
  5: string UserProfile,
  10: i16 Position,
  12: i16 CalcRound,
  14: i8 Score,
  16: i32 MatchId,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // -1: not a guild cup.
  6: i32 GuildId = -1,
  10: i32 ChampionshipId,
  20: i16 Season,
  25: championship.Chshp_Type Type = championship.Chshp_Type.CHSHPTYPE_NORMAL,
}

struct Response {
  1: i8 Result,
  2: string Message,
  // Keyed by the bracket's node keys.
  10: map<i32, ChampionshipVsInfo> ChampionshipVsMap,
}
