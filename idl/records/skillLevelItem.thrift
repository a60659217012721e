namespace cpp kickvale.structs

struct skillLevelCostItem {
  10: i32 SoftMoney,
  15: i32 SkillDrug,
}

// Each list is indexed by the skill's current level.
struct skillLevelCost {
  10: list<skillLevelCostItem> PassiveSkill,
  20: list<skillLevelCostItem> ActiveSkill,
  30: list<skillLevelCostItem> LeadSkill,
  40: list<skillLevelCostItem> LegendSkill,
}
