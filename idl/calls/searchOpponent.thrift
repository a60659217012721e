namespace cpp kickvale.transport.searchOpponent

include "clientInfo.thrift"
include "userBriefInfo.thrift"

enum WinLose {
  WIN = 0,
  LOSE = 1,
}

enum FansMoney {
  FANS = 0,
  MONEY = 1,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: userBriefInfo.UserBriefInfo opponentBriefInfo,
  10: map<WinLose, map<FansMoney, i32>> myWinLoseInfo,
}
