namespace cpp kickvale.transport.getIllustrated

include "clientInfo.thrift"

// What the user has collected. The two strings are bit sets indexed by
// UniqueID: bit n mod 8 of byte n div 8, least significant bit first.
struct structUserIllustrated {
  1: i16 PlayerCount,
  2: i16 GoodsCount,
  5: string IllustratedPlayer,
  6: string IllustratedGoods,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: structUserIllustrated UserIllustrated,
}
