namespace cpp kickvale.transport.quitGuild

include "clientInfo.thrift"
include "guild.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 UserIdQuit,
  15: i32 GuildId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: guild.structGuildBase GuildBase,
}
