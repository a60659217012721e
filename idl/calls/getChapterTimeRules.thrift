namespace cpp kickvale.transport.getChapterTimeRules

include "clientInfo.thrift"

// The opening window of an event chapter, in server times.
struct ChapterTimeRule {
  1: i32 ChapterId,
  10: i32 DailyStartTime,
  20: i32 DailyEndTime,
  30: i32 NextStartTime,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, ChapterTimeRule> ChapterTimeRules,
}
