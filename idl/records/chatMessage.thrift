namespace cpp kickvale.structs

enum REQ_TYPE {
  REQ_REGISTER = 0,
  REQ_UNREGISTER = 1,
  REQ_MESSAGE = 2,
  REQ_CLOSE = 3,
  REQ_ERROR = 4,
}

enum MSG_TYPE {
  MT_GLOBAL = 0,
  MT_UNION = 1,
  MT_FRIEND = 2,
}

// The sender of a chat frame or message; not the request envelope's record.
struct structClienInfo {
  1: string Token,
  2: string Version,
  3: i32 UserId,
  4: string UserName,
  6: string Profile,
  16: i32 ServerId,
  17: i32 UnionId,
  20: i32 Level,
  30: i32 Vip,
}

struct AMessage {
  10: structClienInfo ClientInfo,
  20: string Message,
  100: i64 MessageId,
}

struct MessagesPack {
  10: list<AMessage> GlobalMessages,
  20: list<AMessage> UnionMessages,
  30: list<AMessage> FriendMessages,
}

// One WebSocket frame in either direction.
struct ChatRequest {
  5: i32 ReqType,
  10: structClienInfo ClientInfo,
  20: string Message,
  25: i32 MessageType,
  30: i32 Flag,
  40: string ExtParam0,
  41: string ExtParam1,
  42: string ExtParam2,
  43: string ExtParam3,
  44: i32 FriendId,
  50: MessagesPack Messages,
  100: i64 MessageId,
}
