namespace cpp kickvale.transport.userGamblingTransaction

include "clientInfo.thrift"
include "gamblingBundle.thrift"
include "option.thrift"
include "reward.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  // A rate query leaves all three unset; a money purchase defines
  // BuyGamblingMoney; a bundle purchase sets BuyBundle and Bundle.
  10: option.OptI32 BuyGamblingMoney,
  20: bool BuyBundle,
  30: gamblingBundle.GamblingBundle Bundle,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: double SoftMoneyToGamblingMoneyRate,
  10: double HardMoneyToGamblingMoneyRate,
  20: reward.structRewards BundleItems,
  // Tells whether BundleItems is filled.
  30: bool BundleItemsSet,
}
