namespace cpp kickvale.structs

include "goods.thrift"

struct structUserBriefBase {
  1: i32 Id,
  10: string Name = "",
  12: i8 VIP = 0,
  15: i16 Level = 1,
  30: i32 SoftMoney = 0,
  35: i32 Fans = 1000,
  36: i16 LastNormalId = 0,
  37: i16 LastHardId = 0,
  38: i32 ReputationRank = -1,
  39: string Profile = "",
  40: i32 GuildId,
  41: i32 AvatarId,
  45: string GuildName,
  50: i32 GuildFans,
  55: i32 cpInstanceId = -1,
  60: i32 Credit,
}

struct structPlayerBrief {
  1: i32 UniqueID,
  2: i32 PlayerId,
  4: string Name,
  // Both ranks travel as 32-bit enumeration values of no declared enumeration.
  30: i32 RankMax,
  32: i32 Rank,
  35: string Profile,
}

struct structGoodsBrief {
  1: i32 Id,
  2: i32 UniqueID,
  5: string Name,
  6: goods.CategoryType Category,
  10: i8 Rank,
  15: i32 DropOut,
  16: string Profile,
  20: i32 Quantity,
}

struct UserBriefInfo {
  1: structUserBriefBase UserBriefBase,
  4: i16 TeamFormationId,
  5: map<i16, structPlayerBrief> UserPlayersBrief,
  10: map<i32, structGoodsBrief> UserGoodsBrief,
  15: map<i8, map<i32, goods.Goods>> UserRankGoods,
}
