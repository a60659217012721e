namespace cpp kickvale.transport.vrxAccountVerifyToken

struct Request {
  10: string Name,
  20: string Token,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
