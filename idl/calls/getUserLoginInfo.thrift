namespace cpp kickvale.transport.getUserLoginInfo

struct UserLoginInfo {
  5: string Name,
  10: string Profile,
  15: i32 AvatarId,
}

struct Request {
  5: list<i32> UserIdList,
}

struct Response {
  1: i8 Result,
  10: map<i32, UserLoginInfo> UserLoginInfoDic,
}
