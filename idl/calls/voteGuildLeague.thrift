namespace cpp kickvale.transport.voteGuildLeague

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // There is no field 10.
  15: i32 GuildId,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
