namespace cpp kickvale.transport.disassemblyPlayers

include "clientInfo.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  20: list<i32> Players2Disassembly,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: i32 Joker,
  20: map<i32, i8> PlayersState,
  30: reward.structRewards RewardGot,
}
