namespace cpp kickvale.transport.skillUp

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 TargetPlayerId,
  // The skill's slot on the card (0 to 4), not a skill id.
  15: i8 SkillId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  20: map<i32, i8> PlayersState,
}
