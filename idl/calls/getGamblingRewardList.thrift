namespace cpp kickvale.transport.getGamblingRewardList

include "clientInfo.thrift"
include "gambling.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: list<gambling.GamblingMatch> GamblingMatchList,
  10: map<i32, gambling.UserGamblingMatchInfo> GamblingMatchInfoDic,
}
