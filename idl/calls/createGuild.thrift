namespace cpp kickvale.transport.createGuild

include "clientInfo.thrift"
include "guild.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: guild.structGuildBase NewGuildBase,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: guild.structGuildDetail GuildDetail,
}
