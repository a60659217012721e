namespace cpp kickvale.structs

struct Announcement {
  5: i32 ID,
  10: string CCBPath,
  20: bool IsTaskFinished,
  21: bool IsRewardReceived,
  30: string PackageData,
  35: i32 updateTime,
  40: i32 Prio,
}

// The save file "existsids": announcement id to the pack version held.
struct ExistIdsObj {
  5: map<i32, i32> ExistIds,
  10: bool HasNew,
}
