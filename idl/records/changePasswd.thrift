namespace cpp kickvale.transport.changePasswd

struct Request {
  10: string Name,
  20: string OldPasswd,
  30: string NewPasswd,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: string Token,
}
