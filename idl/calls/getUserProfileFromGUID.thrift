namespace cpp kickvale.transport.getUserProfileFromGUID

include "clientInfo.thrift"

enum GuidType {
  GT_UUID = 0,
  GT_PARTNER01 = 1,
  GT_PARTNER02 = 2,
  GT_PARTNER03 = 3,
  GT_PARTNER04 = 4,
  GT_VRX = 5,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: string GUID,
  10: GuidType GType,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: string UserID,
  10: string Token,
  20: i16 ServerId,
}
