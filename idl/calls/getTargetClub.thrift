namespace cpp kickvale.transport.getTargetClub

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 PieceUniqueId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: i32 targetClubId,
  10: i8 clubMode,
}
