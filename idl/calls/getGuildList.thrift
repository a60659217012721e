namespace cpp kickvale.transport.getGuildList

include "clientInfo.thrift"
include "guild.thrift"

enum GUILD_LIST_TYPE {
  GLT_ALL = 0,
  GLT_RECOMMEND = 1,
  GLT_SEARCH = 2,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: GUILD_LIST_TYPE GuildListType,
  15: string SearchString,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, guild.structGuildBase> GuildsDic,
}
