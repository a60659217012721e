namespace cpp kickvale.structs

enum TRAIN_MODE {
  TM_STANDBY = 0,
  TM_NORMAL = 1,
  TM_HEAVY = 2,
  TM_READYCLOSE = 3,
}

struct structTrainRoomLevel {
  1: i8 RoomLevel,
  5: i32 TimeNeed,
  10: i32 NormalExpGot,
  11: i32 HeavyExpGot,
  15: i32 NormalCost,
  16: i16 HeavyCost,
  20: i16 UpgradeCost,
  25: i16 InstUnitCost,
}

struct structTrainRoomItem {
  1: i8 RoomId,
  2: i8 RoomLevel,
  5: bool Enabled,
  10: i16 EnableLevel,
  15: i16 EnableCost,
  20: i32 TrainPlayerId,
  // Holds TRAIN_MODE values but travels as a byte.
  25: i8 TrainMode,
  30: i32 EndTime,
  35: i32 UpdateTime,
  40: i32 ExpGot,
  45: i16 EndLevel,
  46: i32 EndExp,
}
