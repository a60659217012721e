namespace cpp kickvale.transport.userQuest

include "clientInfo.thrift"
include "option.thrift"
include "rewardBrief.thrift"
include "reward.thrift"

struct structQuest {
  10: i32 QuestId,
  20: string Name,
  30: string Brief,
  35: i8 Type,
  40: i8 Status,
  50: i32 Val,
  60: i32 Goal,
  70: rewardBrief.structRewardBrief RewardBrief,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: option.OptI32 ClaimQuestReward,
  20: option.OptI32 ViewQuestsOfType,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<structQuest> Quests,
  20: reward.structRewards Rewards,
  30: bool RewardsSet,
}
