namespace cpp kickvale.transport.confirmJoinGuild

include "clientInfo.thrift"
include "guild.thrift"

enum CONFIRM_RESULT {
  ACCEPT = 1,
  REJECT = 0,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 UserIdConfirm,
  15: i32 GuildId,
  20: CONFIRM_RESULT ConfirmResult,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: guild.structGuildBase GuildBase,
}
