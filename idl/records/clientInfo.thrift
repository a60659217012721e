namespace cpp kickvale.structs

// Who calls: sent with every game-server and login-server request.
struct structClientInfo {
  1: string Token,
  2: string Version,
  3: i32 UserId,
  10: string Channel,
  15: string Device,
  100: string UDID,
  200: string AccountId,
}
