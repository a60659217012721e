namespace cpp kickvale.transport.refreshClubCount

include "clientInfo.thrift"
include "matchMode.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 ClubId,
  15: matchMode.MatchMode Mode,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
