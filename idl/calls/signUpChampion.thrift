namespace cpp kickvale.transport.signUpChampion

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 CpInstanceId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  3: i32 CpTeamId,
}
