namespace cpp kickvale.transport.actionAnnouncement

include "clientInfo.thrift"
include "announcement.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: i32 AnnouncementId,
  20: string ActionFunc,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: announcement.Announcement UpdatedAnnouncement,
}
