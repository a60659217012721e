namespace cpp kickvale.transport.startTrainroom

include "clientInfo.thrift"
include "trainRoomItem.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i8 RoomId,
  // An i32 here, although the room record keeps the mode as a byte.
  15: trainRoomItem.TRAIN_MODE TrainMode,
  20: i32 PlayerId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  20: map<i32, i8> PlayersState,
}
