namespace cpp kickvale.transport.getRank

include "clientInfo.thrift"

// Kept with the family; the server has no endpoint for it.

struct RankItem {
  10: i16 Rank,
  20: string Name,
  // A string here, unlike every other user id.
  30: string UserId,
  40: i16 Level,
  50: i16 WinCount,
  51: i16 LoseCount,
  52: i16 DrawCount,
  60: i16 FansCount,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: list<RankItem> Ranks,
  6: i16 SelfRank,
}
