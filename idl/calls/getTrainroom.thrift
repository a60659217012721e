namespace cpp kickvale.transport.getTrainroom

include "Player.thrift"
include "clientInfo.thrift"
include "trainRoomItem.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<trainRoomItem.structTrainRoomItem> AllTrainRoom,
  15: map<i32, Player.Player> UpdatedPlayers,
  20: map<i32, i8> PlayersState,
  25: i32 CurServerTime,
}
