namespace cpp kickvale.transport.releaseTrainroom

include "Player.thrift"
include "clientInfo.thrift"
include "trainRoomItem.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i8 RoomId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: trainRoomItem.structTrainRoomItem ThisTrainRoom,
  10: map<i32, Player.Player> ThisPlayer,
  20: map<i32, i8> PlayersState,
}
