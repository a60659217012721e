namespace cpp kickvale.transport.getPvPMatchDetail

include "clientInfo.thrift"

// The squads (Userteam) and the match (GameResult), each encoded on its own.
struct structPvPMatchDetail {
  1: i32 Id,
  45: binary opTeam,
  50: binary myTeam,
  55: binary playback,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 PvPMatchId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: structPvPMatchDetail PvPMatchDetail,
}
