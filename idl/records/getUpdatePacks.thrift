namespace cpp kickvale.transport.getUpdatePacks

include "clientInfo.thrift"

enum PlatformType {
  PT_IOS = 0,
  PT_ANDROID = 1,
  PT_HOTFIXPACKAGE = 255,
}

struct structPackInfo {
  1: i32 PackId,
  5: string packUrl,
  10: i32 packSize,
  20: i32 Time,
  30: bool ForceUpdate = false,
  40: string ChangeList = "",
}

// Platform holds a PlatformType value.
struct Request {
  1: i32 Platform,
  5: i32 UserId,
  10: i32 ClientPackId,
  100: clientInfo.structClientInfo ClientInfo,
  110: bool HotFix = false,
  120: i32 LastHotFixTime,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: list<structPackInfo> Packs,
  30: bool IsVersionUpdate = false,
}
