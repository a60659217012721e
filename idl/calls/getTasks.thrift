namespace cpp kickvale.transport.getTasks

include "clientInfo.thrift"

// Task ids; they travel as plain i32 keys and fields.
enum TASK_ID_DEF {
  FIRST_DEPOSIT = 1,
  DAILY_SIGN = 2,
  DAILY_ENERGY_NOON = 3,
  DAILY_ENERGY_NIGHT = 4,
  NEWBIE = 6,
  VIP_WEEKLY_START = 257,
  VIP_WEEKLY_2 = 258,
  VIP_WEEKLY_3 = 259,
  VIP_WEEKLY_4 = 260,
  VIP_WEEKLY_5 = 261,
  VIP_WEEKLY_6 = 262,
  VIP_WEEKLY_7 = 263,
  VIP_WEEKLY_8 = 264,
  VIP_WEEKLY_9 = 265,
  VIP_WEEKLY_END = 266,
  LEVEL_GIFT_START = 267,
  LEVEL_GIFT_10 = 268,
  LEVEL_GIFT_15 = 269,
  LEVEL_GIFT_20 = 270,
  LEVEL_GIFT_25 = 271,
  LEVEL_GIFT_30 = 272,
  LEVEL_GIFT_35 = 273,
  LEVEL_GIFT_40 = 274,
  LEVEL_GIFT_45 = 275,
  LEVEL_GIFT_50 = 276,
  LEVEL_GIFT_55 = 277,
  LEVEL_GIFT_60 = 278,
  LEVEL_GIFT_65 = 279,
  LEVEL_GIFT_70 = 280,
  LEVEL_GIFT_75 = 281,
  LEVEL_GIFT_80 = 282,
  LEVEL_GIFT_85 = 283,
  LEVEL_GIFT_90 = 284,
  LEVEL_GIFT_95 = 285,
  LEVEL_GIFT_END = 286,
}

// A task's current step and whether it can be claimed now.
struct structRewardInfo {
  1: i8 RewardIndex = 0,
  5: bool CanReceive = false,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  // Keyed by a TASK_ID_DEF value.
  10: map<i32, structRewardInfo> Tasks,
}
