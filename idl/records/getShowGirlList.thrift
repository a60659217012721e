namespace cpp kickvale.transport.getShowGirlList

include "clientInfo.thrift"
include "ShowGirl.thrift"

struct Request {
  1: i32 UserId,
  100: clientInfo.structClientInfo ClientInfo,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: list<ShowGirl.ShowGirl> ShowGirls,
  6: list<ShowGirl.ShowGirlGift> ShowGirlGifts,
}
