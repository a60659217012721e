namespace cpp kickvale.structs

include "userBriefInfo.thrift"

struct structRewardBrief {
  1: i32 SoftMoney = 0,
  2: i32 Crystal = 0,
  3: i32 SkillDrug = 0,
  4: i32 SkillLocker = 0,
  5: i32 HardMoney = 0,
  6: i32 Stimulant = 0,
  7: i16 Energy = 0,
  8: i32 BallSoul = 0,
  9: i32 Joker = 0,
  10: list<userBriefInfo.structPlayerBrief> Players,
  11: i8 VIP = 0,
  15: list<userBriefInfo.structGoodsBrief> Goods,
}
