namespace cpp kickvale.structs

include "gachaItem.thrift"
include "cardPackage.thrift"
include "vipItem.thrift"
include "shopItem.thrift"
include "goods.thrift"
include "AvatarSystem.thrift"
include "SymbolSystem.thrift"
include "reputationChangeItem.thrift"
include "rewardBrief.thrift"
include "cardPriceExp.thrift"
include "shieldItem.thrift"
include "Player.thrift"
include "advanceItem.thrift"
include "trainRoomItem.thrift"
include "achievement.thrift"
include "formationSystem.thrift"
include "skillSystem.thrift"
include "skillLevelItem.thrift"
include "paymentPlanBrief.thrift"

// A row of the online-time rewards.
struct structOnlineRewards {
  1: i32 onlineDuration,
  5: rewardBrief.structRewardBrief onlineRewardBrief,
}

// The server's tuning values; fetched once per login, never sent back.
struct structGlobalVals {
  1: list<i32> BuyEnergyHardCost,
  2: i32 BuyFormationHardCost,
  3: i8 BuyEnergyValue,
  5: map<string, list<i32>> BuySlotCost,
  7: list<string> TipsList,
  10: i32 CreateGuildSoftCost,
  15: list<i16> BagIncreaseDef,
  16: i16 MaxBagSize,
  17: i8 BagSizeStep,
  20: list<gachaItem.structGachaItem> GachaDef,
  21: map<i32, cardPackage.structCardPackage> PlayerPackagesDef,
  22: map<i32, cardPackage.structCardPackage> GoodsPackagesDef,
  25: i32 EnergyIncreaseStep,
  30: list<vipItem.structVipItem> VIPDef,
  35: list<shopItem.ShopItem> ShopDef,
  36: list<goods.Goods> CommodityListDef,
  40: list<i32> UserLevelExp,
  41: list<double> RankMoneyRate,
  43: double GoodsExp2MoneyNeed,
  45: AvatarSystem.AvatarSystem AvatarSystemDef,
  46: SymbolSystem.SymbolSystem SymbolSystemDef,
  50: map<i8, i8> JokerRate,
  55: i32 HardMoneyGotByBind,
  60: i32 ChangeNameCostHardMoney,
  65: i32 CallHelpCostSoftMoney,
  66: i32 BoostCostSoftMoney,
  67: i8 BoostRatePerSlot,
  68: i32 BoostExpGot,
  70: string ReputationRule,
  71: list<reputationChangeItem.structRCItem> RCItemList,
  73: map<i32, rewardBrief.structRewardBrief> mapCreditRewards,
  74: list<structOnlineRewards> listOnlineRewards,
  75: i32 SurpassReward,
  80: cardPriceExp.gridCardPrice CardPriceDef,
  85: cardPriceExp.gridCardExpSupply CardExpSupplyDef,
  87: cardPriceExp.gridCardSoftMoneyNeed CardSoftMoneyNeedDef,
  88: cardPriceExp.gridCardExpNeed CardExpNeedDef,
  90: list<i16> ReputationGot,
  95: list<shieldItem.ShieldItem> ShieldDef,
  100: map<i8, i32> LockPiecesCost,
  101: i8 LockPiecesCount,
  105: list<i32> RefreshClubCost,
  110: list<goods.Goods> AllUniformList,
  115: i8 BuySoft_CostHardBase,
  116: i8 BuySoft_CostHardStep,
  117: i16 BuySoft_GotSoft,
  120: i32 SearchOpSoftCost,
  124: i16 TrainroomLevelLimit,
  125: i16 PvpLevelLimit,
  126: i16 ChampionshipLevelLimit,
  127: i16 GuildLevelLimit,
  128: i16 ReputationLevelLimit,
  129: i16 HardModeLevelLimit,
  130: i16 EventModeLevelLimit,
  131: i16 EventModeLastNormalIdLimit,
  135: list<Player.Player> TutorialRewardPlayerList,
  139: list<i32> BreakthroughMoney,
  140: list<i32> RankUpMoney,
  141: map<i16, advanceItem.structAdvanceItem> allAdvanceItem,
  142: map<i8, i32> RankUpJoker,
  145: list<trainRoomItem.structTrainRoomLevel> AllTrainRoomLevel,
  146: list<trainRoomItem.structTrainRoomItem> AllTrainRoom,
  150: map<i8, i16> DisassemblyDef,
  155: i16 MaxFriendsCount,
  160: list<achievement.AchievementRow> Achievements,
  165: map<i32, Player.Player> PlayersDic,
  166: map<i32, goods.Goods> GoodsDic,
  170: map<i16, i8> SkillRankDic,
  175: map<i8, i16> PlayerRank2MinUserLevelDic,
  180: formationSystem.FormationSystem FormationSystem,
  185: skillSystem.SkillSystem SkillSystem,
  190: skillLevelItem.skillLevelCost SkillLevelCostDef,
  195: map<string, i32> SkillLockDef,
  199: i8 MaxFormCount = 10,
  200: i32 FormRecoverDuration = 3600,
  201: map<i8, list<double>> FormRate,
  202: double InitCriticalAttack,
  203: list<list<list<i8>>> FightFormDef,
  205: list<double> StimulantCostDef,
  210: double Exp2BallSoul = 1.0,
  211: double BallSoul2SoftMoney = 1.0,
  215: i32 GachaFreeDuration,
  216: i8 Gacha4Duration = 9,
  217: i8 Gacha5Duration = 9,
  218: i8 UsePiecesCount = 19,
  220: i32 pvpRobUniformProprity = 10,
  221: list<i32> pvpStimulantRange,
  225: rewardBrief.structRewardBrief waRewardOnce,
  226: rewardBrief.structRewardBrief waRewardAll,
  230: i8 InviteFriendsLimit = 10,
  240: rewardBrief.structRewardBrief InvitedRewards,
  250: rewardBrief.structRewardBrief InviterRewards,
  260: i32 InviterFPRewardPercent = 50,
  270: list<paymentPlanBrief.structPaymentPlanBrief> PaymentPlans,
  280: i32 ChangeCampCostHardMoney = 100,
  290: i32 ClearCampCDCostHardMoney = 10,
  300: rewardBrief.structRewardBrief CampWinnerRewards,
  310: rewardBrief.structRewardBrief CampLoserRewards,
  320: i32 CampLoserCDTime = 600,
  400: map<i32, rewardBrief.structRewardBrief> mapCampRewards,
  500: i32 RefreshWipeOutCountCost = 30,
  600: i32 BuyStimulantCost = 10,
  650: i32 StimulantPackSize = 1,
  700: i32 UnionRecommendMax = 3,
  710: i32 UnionRecommendMin = 1,
  800: map<i8, map<i8, map<i8, i16>>> DisassemblyDefNew,
  900: map<i32, list<string>> Id2VipRrivileges,
}
