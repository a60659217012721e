namespace cpp kickvale.structs

include "userBriefInfo.thrift"

struct structCardPackage {
  1: i32 PackageId,
  5: i32 CostSoft,
  6: i16 CostHard,
  10: i8 CardNumber,
  11: string PackageIcon,
  15: string Name,
  20: string Brief,
  25: list<userBriefInfo.structPlayerBrief> PlayerList,
  30: list<userBriefInfo.structGoodsBrief> GoodsList,
}
