namespace cpp kickvale.transport.getChampionshipResults

include "championship.thrift"
include "clientInfo.thrift"

struct ChampionshipMatchResult {
  5: i32 Id = 0,
  12: i32 opId,
  16: string opName,
  17: string opProfile,
  18: i16 CalcRound = 0,
  20: i32 myScore = 0,
  22: i32 opScore = 0,
  24: string Title,
  26: string Message,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // -1: not a guild cup.
  6: i32 GuildId = -1,
  10: i32 ChampionshipInstanceId,
  15: championship.Chshp_Type Type = championship.Chshp_Type.CHSHPTYPE_NORMAL,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<ChampionshipMatchResult> ChampionshipMatchResults,
  15: bool WashedOut,
}
