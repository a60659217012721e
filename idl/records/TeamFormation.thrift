namespace cpp kickvale.structs

enum FORMATION_TYPE {
  FT_NORMAL = 0,
  FT_CHAMPIONSHIP = 1,
}

struct Positions {
  // Position code to the card's PlayerId; -1 marks an empty position.
  1: map<i16, i64> position2players,
}

struct TeamFormation {
  1: i32 FormationId,
  2: Positions TeamPositions,
  3: i32 Captain,
}
