namespace cpp kickvale.structs

include "rewardBrief.thrift"

struct structRCItem {
  1: i32 Id,
  5: i32 Cost,
  6: string Description,
  10: rewardBrief.structRewardBrief Contents,
  15: i32 LimitAll,
  16: i32 LimitDaily,
}
