namespace cpp kickvale.transport.getNoticeCount

include "clientInfo.thrift"

// Counts of pending notices; ids 5 and 6 are adjacent on the server too.
struct structNoticeCount {
  1: i16 AnnouncementsRewardCount,
  5: i16 PvPBeAttackCount,
  6: i16 PvPAttackCount,
  10: i16 ChampionshipRewardCount,
  20: i16 MailCount,
}

struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: structNoticeCount NoticeCount,
}
