namespace cpp kickvale.transport.setToken

struct Request {
  5: i32 UserId,
  10: string Token,
  15: string Message,
  20: bool HasAccount,
}

// The only reply without a message.
struct Response {
  1: i8 Result,
}
