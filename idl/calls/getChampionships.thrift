namespace cpp kickvale.transport.getChampionships

include "championship.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // -1: not a guild cup.
  6: i32 GuildId = -1,
  10: championship.Chshp_Type getType = championship.Chshp_Type.CHSHPTYPE_NORMAL,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, championship.Championship> Championships,
}
