namespace cpp kickvale.structs

// How much each ability counts at one position.
struct PosExtraWeights {
  1: double AttackWeight,
  2: double ControlWeight,
  3: double DefendWeight,
  4: double KeepWeight,
}

struct DefaultFormation {
  1: list<i16> FormPoses,
  2: string Name,
  3: i16 UID,
  10: map<i16, PosExtraWeights> Pos2Weights,
  20: string Desc,
  30: i32 DescId,
}

// The formation catalogue ("res/datas/formations.dat").
struct FormationSystem {
  2: map<i16, DefaultFormation> Id2DefaultFormations,
}
