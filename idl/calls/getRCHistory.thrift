namespace cpp kickvale.transport.getRCHistory

include "clientInfo.thrift"

// Exchanges of one offer made so far, in all and today.
struct RCHistoryItem {
  1: i8 Id,
  5: i32 TotalCount,
  6: i32 DailyCount,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  // Keyed by the offer id.
  5: map<i8, RCHistoryItem> RCHistory,
}
