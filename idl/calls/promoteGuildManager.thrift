namespace cpp kickvale.transport.promoteGuildManager

include "clientInfo.thrift"

enum PROMOTE_RESULT {
  UPGRADE = 1,
  DEGRADE = 0,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 UserIdPromote,
  15: i32 GuildId,
  20: PROMOTE_RESULT PromoteResult,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
