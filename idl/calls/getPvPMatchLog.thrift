namespace cpp kickvale.transport.getPvPMatchLog

include "clientInfo.thrift"

struct structPvPMatchLog {
  1: i32 Id,
  5: i32 opId,
  10: string opName,
  11: i16 opLevel,
  15: i32 opFans,
  20: i32 opSoftMoney,
  22: string opProfile,
  25: i32 matchTime,
  28: i8 opScore,
  29: i8 myScore,
  30: i32 myFansGot,
  35: i32 myMoneyGot,
  // Opaque to the client.
  40: binary piecesList,
  45: bool beAttack = true,
  50: bool Revenged = false,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: bool AttackNotice = true,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<structPvPMatchLog> PvPMatchLogList,
}
