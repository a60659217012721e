namespace cpp kickvale.transport.setGuildTeamLeader

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 GuildId,
  15: i32 LeaderPlayerId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
