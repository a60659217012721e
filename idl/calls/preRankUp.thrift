namespace cpp kickvale.transport.preRankUp

include "Player.thrift"
include "clientInfo.thrift"

// Kept with the family; the server has no endpoint for it.

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 PlayerId,
  15: i8 Rank,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, Player.Player> Players,
  10: string SuitName,
  15: map<i8, string> GroupIDName,
  20: i32 SoftMoneyNeed,
}
