namespace cpp kickvale.structs

// Row n of the VIP table applies to a user whose VIP is n.
struct structVipItem {
  1: i32 HardMoneyNeed,
  5: i16 BuyEnergyCount,
  6: i16 RefreshClubCount,
  15: i8 pvpCount,
  20: i8 ReputationCount,
  21: i16 BuySoftCount,
  22: i8 CallHelpCount,
  23: i8 BoostFriendCount,
  25: i32 ShieldTime,
  30: i32 ReceiveReputationDuration,
  35: i8 BagSizeIncrease,
  40: i8 Speed,
  50: i16 WipeOutCount,
  60: i16 CriticleBuySoft,
}
