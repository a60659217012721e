namespace cpp kickvale.transport.recommendGuildPlayer

include "clientInfo.thrift"

enum RECOMMEND_RESULT {
  RECOMMEND = 1,
  REMOVE = 0,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 PlayerId,
  12: i16 PositionId,
  15: i32 GuildId,
  20: RECOMMEND_RESULT RecommendResult,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, i8> PlayersState,
}
