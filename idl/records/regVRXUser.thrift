namespace cpp kickvale.transport.regVRXUser

struct Request {
  10: string Name,
  20: string Passwd,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: string Token,
}
