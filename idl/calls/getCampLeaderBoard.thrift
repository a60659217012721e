namespace cpp kickvale.transport.getCampLeaderBoard

include "campUserInfo.thrift"
include "clientInfo.thrift"

// Never sent: the client asks this service with a userCamp request.
struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: bool OnlySelf,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: list<campUserInfo.structCampUserInfo> userCampLeadBoardList,
  10: i32 MyPos,
}
