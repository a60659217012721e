namespace cpp kickvale.transport.skillReset

include "Player.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 TargetPlayerId,
  // Slots (0 to 4) kept out of the re-roll.
  15: list<i8> LockedSkillIdList,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: Player.Player PlayerWithNewSkills,
  20: map<i32, i8> PlayersState,
}
