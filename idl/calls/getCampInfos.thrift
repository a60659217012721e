namespace cpp kickvale.transport.getCampInfos

include "campInfo.thrift"
include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, campInfo.structCampInfo> userCampInfoList,
  // The running competition; Id 0 or less when none runs.
  6: i32 Id,
  10: string Name,
  20: string Description,
  30: i32 NoticeTime,
  40: i32 StartTime,
  50: i32 EndTime,
  60: i32 DailyStartTime,
  70: i32 DailyEndTime,
  80: i32 NextDailyStartTime,
}
