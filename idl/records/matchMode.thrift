namespace cpp kickvale.structs

enum MatchMode {
  MODE_NORMAL = 0,
  MODE_HARD = 1,
  MODE_EVENT = 2,
  MODE_PVP = 10,
  MODE_PVP_REVENGE = 11,
  MODE_REPUTATION = 12,
  MODE_CAMP = 15,
}
