namespace cpp kickvale.transport.getChampionshipRewardList

include "clientInfo.thrift"

struct ChampionshipReward {
  1: i32 ctId,
  2: string CIcon,
  5: string Name,
  10: string Stage,
  15: i32 HardMoney = 0,
  20: bool Received = false,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<ChampionshipReward> RewardsList,
}
