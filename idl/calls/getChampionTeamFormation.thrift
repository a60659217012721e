namespace cpp kickvale.transport.getChampionTeamFormation

include "TeamFormation.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, TeamFormation.TeamFormation> FormationList,
  15: i32 currentFormationId,
}
