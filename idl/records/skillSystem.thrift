namespace cpp kickvale.structs

enum SkillType {
  TP_SPECIAL = 0,
  TP_NORMAL = 1,
}

enum PassiveSkillType {
  TP_PASSIVE = 0,
  TP_CAPTAIN = 1,
  TP_LEGEND = 2,
}

// A passive, lead (captain) or legend skill.
struct PassiveSkillInfo {
  10: string Name,
  11: string NameStrId,
  12: i16 ID,
  13: string EffectScript,
  14: string Description,
  15: string DescStrId,
  16: string EffectString,
  20: bool IsLua,
  21: list<double> EffectValus,
  22: PassiveSkillType SType,
  23: bool IsAbs,
  40: i16 Rank,
}

struct ActiveSkillInfo {
  10: string Name,
  11: string NameStrId,
  12: i16 ID,
  13: string EffectScript,
  14: string Description,
  15: string DescStrId,
  16: string KeyString,
  17: string Anim,
  18: string EndAnim,
  19: SkillType SType,
  20: string ResultString,
  31: bool IsLua,
  32: list<double> EffectValus,
  34: list<double> ProbabilityValues,
  40: i16 Rank,
}

struct SkillSystem {
  1: map<i16, PassiveSkillInfo> PassiveSkills,
  2: map<i16, ActiveSkillInfo> ActiveSkills,
}
