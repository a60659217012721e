namespace cpp kickvale.transport.getAccountUserList

include "clientInfo.thrift"

// One game user of an account. GType holds a kickvale::Account::GuidType.
struct LoginInfo {
  1: i32 UserId = -1,
  5: i16 ServerId,
  6: i8 ServerStatus,
  10: string GameToken,
  15: i32 LoginTime,
  20: string AccountId,
  30: string UserName,
  40: string Profile,
  50: i32 ProfileId,
  60: i32 GType,
}

// One account known on this device.
struct AccountRecord {
  5: string GUID,
  10: i32 GType,
  15: string Token,
  20: map<i32, LoginInfo> Users,
  30: string Email,
  40: bool HasEmailVerified = false,
  50: string NickName,
}

// The device's account list, kept in the save file "accountsystem".
struct AccountSystem {
  10: map<string, AccountRecord> Accounts,
  20: LoginInfo ActiveLoginInfo,
  30: string DefaultAccountToken,
}

struct Request {
  1: i32 UserId,
  5: string GUID,
  10: i32 GType,
  15: string Token,
  20: bool ReadOnly,
  100: clientInfo.structClientInfo ClientInfo,
}

struct Response {
  1: i8 Result,
  2: string Message,
  5: map<i32, LoginInfo> LoginInfoList,
}
