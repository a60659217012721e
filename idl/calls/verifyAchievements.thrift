namespace cpp kickvale.transport.verifyAchievements

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  6: list<i16> AchievementIDList,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i16, bool> AchievementVerifyResult,
}
