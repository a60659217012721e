namespace cpp kickvale.transport.queryInvitationStatus

include "clientInfo.thrift"

// A user in the invitation relation; -1 ids mean nobody and no avatar.
struct UserIdentity {
  10: i32 Id = -1,
  20: string Name,
  30: i32 AvatarId = -1,
}

// Sent to the login server in the game-server envelope.
struct Request {
  1: clientInfo.structClientInfo ClientInfo,
  5: i32 UserId,
}

struct Response {
  1: i8 Result,
  2: string Message,
  10: UserIdentity Inviter,
  20: list<UserIdentity> Invited,
  30: list<i32> FPRewardsForInviting,
  40: i16 GotRewardsForInviting,
  50: i16 GotFPRewardsForInviting,
  60: bool GotReward,
}
