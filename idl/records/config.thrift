namespace cpp kickvale.structs

// Game modes that open at a user level; bits combined as a plain integer.
enum LockerType {
  LT_PVP = 1,
  LT_CUP = 2,
  LT_LADDER = 4,
  LT_GUILD = 8,
  LT_GUILD_CUP = 16,
  LT_TRAINING_ROOM = 32,
}

// Local settings, kept in the save file "config".
struct config {
  10: bool MusicOn = true,
  20: bool SoundOn = true,
  30: i32 CurrentUpdatePackId = -1,
  50: map<i32, i32> GameSpeed,
  60: map<i32, i32> ModeLockerEffect,
  70: i32 HotFixTime,
  80: i64 GlobalMessageIndex = 0,
  90: i64 UnionMessageIndex = 0,
  100: i64 FriendMessageIndex = 0,
}
