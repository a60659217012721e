namespace cpp kickvale.transport.getChampionshipHistory

include "clientInfo.thrift"

struct ChampionshipHistory {
  1: i32 CId,
  5: string Name,
  6: i32 Season,
  10: string Stage,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<ChampionshipHistory> History,
}
