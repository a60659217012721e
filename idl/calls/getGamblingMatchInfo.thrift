namespace cpp kickvale.transport.getGamblingMatchInfo

include "clientInfo.thrift"
include "gambling.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, gambling.UserGamblingMatchInfo> GamblingMatchInfoDic,
}
