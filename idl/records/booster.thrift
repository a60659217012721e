namespace cpp kickvale.structs

// One friend-booster slot; Id -1 while nobody helps.
struct Booster {
  10: i8 Slot,
  12: i8 Lock,
  14: i32 Id = -1,
  16: string Name,
  17: string Profile,
}
