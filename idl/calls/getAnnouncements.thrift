namespace cpp kickvale.transport.getAnnouncements

include "clientInfo.thrift"
include "announcement.thrift"

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
  10: map<i32, i32> ExistIds,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: map<i32, announcement.Announcement> Announcements,
}
