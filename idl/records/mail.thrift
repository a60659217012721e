namespace cpp kickvale.structs

include "rewardBrief.thrift"

// Whether the mail was read and whether its reward was received.
enum MAIL_STATUS {
  MS_NoReadNoReceive = 0,
  MS_NoReadReceived = 1,
  MS_ReadNoReceive = 2,
  MS_ReadReceived = 3,
}

struct AMail {
  1: i32 id,
  10: string Title,
  20: string Content,
  30: i32 CreateTime,
  40: MAIL_STATUS Status,
  50: rewardBrief.structRewardBrief RewardBrief,
}
