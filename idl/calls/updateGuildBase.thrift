namespace cpp kickvale.transport.updateGuildBase

include "clientInfo.thrift"
include "guild.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: guild.structGuildBase GuildBase,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
