namespace cpp kickvale.gamblingBundle

struct GamblingBundle {
  // 1: BundleId is a player package; 2: a commodity of the global values.
  10: i8 Type,
  20: i32 BundleId,
  30: i32 Cost,
}
