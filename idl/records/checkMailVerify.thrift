namespace cpp kickvale.transport.checkMailVerify

struct Request {
  10: string Name,
  20: string Token,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: string Email,
  11: bool EmailVerified = false,
}
