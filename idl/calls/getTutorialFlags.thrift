namespace cpp kickvale.transport.setTutorialFlags

include "clientInfo.thrift"

// This unit declares the namespace of setTutorialFlags and holds that
// call's messages; setTutorialFlags.thrift holds those of getTutorialFlags.

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: string TutorialFlags,
}

struct Response {
  1: i8 Result,
  2: string Message,
}
