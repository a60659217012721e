namespace cpp kickvale.transport.queryPaymentPlanStatus

include "clientInfo.thrift"

struct PaymentPlanStatus {
  10: i8 Type,
  20: bool SpecialOfferAvailable,
  // One byte a day: 0 to come, 1 today (claimable), 2 claimed, 3 missed.
  30: list<i8> OfferStatus,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<PaymentPlanStatus> StatusList,
}
