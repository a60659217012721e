namespace cpp kickvale.structs

include "Player.thrift"
include "TeamFormation.thrift"

struct Userteam {
  1: map<i32, Player.Player> Players,
  2: map<i32, TeamFormation.TeamFormation> Formations,
  10: i32 CurrentFormationId,
  15: i32 TeamID,
  20: string Name,
  30: bool IsUserTeam,
}
