namespace cpp kickvale.transport.getGuildDetail

include "clientInfo.thrift"
include "guild.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 GuildId = -1,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: guild.structGuildDetail GuildDetail,
}
