namespace cpp kickvale.structs

include "rewardBrief.thrift"

struct structPaymentPlanBrief {
  10: string AppleKey,
  20: i32 Cost,
  30: string Title,
  40: rewardBrief.structRewardBrief SpecialOffer,
  50: rewardBrief.structRewardBrief Offer,
  60: i16 DayCount,
  70: string Brief,
}
