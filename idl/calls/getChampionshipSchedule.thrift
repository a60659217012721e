namespace cpp kickvale.transport.getChampionshipSchedule

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // -1: not a guild cup.
  6: i32 GuildId = -1,
  10: i32 ChampionshipId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<string> Schedule,
}
