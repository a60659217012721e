namespace cpp kickvale.transport.updateFormation

include "clientInfo.thrift"
include "TeamFormation.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  6: i32 CurrentFormationId,
  10: TeamFormation.TeamFormation Formation,
  15: TeamFormation.FORMATION_TYPE FormationType,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, i8> PlayersState,
}
