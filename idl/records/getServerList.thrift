namespace cpp kickvale.transport.getServerList

include "clientInfo.thrift"

struct ServerInfo {
  10: i16 Id,
  20: string Name,
  30: string Host,
  40: string ChatServer,
}

struct Request {
  1: i32 UserId,
  100: clientInfo.structClientInfo ClientInfo,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i16, ServerInfo> ServerList,
  6: i16 DefaultServerId,
}
