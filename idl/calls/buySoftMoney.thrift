namespace cpp kickvale.transport.buySoftMoney

include "clientInfo.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: bool isCritical,
  6: i16 thisHardCost,
  7: i16 thisSoftGot,
  10: i16 nextHardCost,
  11: i16 nextSoftGot,
}
