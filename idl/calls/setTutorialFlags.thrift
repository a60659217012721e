namespace cpp kickvale.transport.getTutorialFlags

include "clientInfo.thrift"

// This unit declares the namespace of getTutorialFlags and holds that
// call's messages; getTutorialFlags.thrift holds those of setTutorialFlags.

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: string TutorialFlags,
}
