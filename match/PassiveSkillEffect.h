// The effect of one passive or lead skill on the four stats of a player, as
// the squad strength and the match use it.
#pragma once

#include "skillSystem_types.h"

namespace ferv {

// Applies the skill at the given level to the four stats in place; note the
// order attack, defence, control, keep. The skill value v is EffectValus at
// the level (the last value past the end, the first for a negative level).
// A Lua effect runs EffectScript with "$v" replaced by v and reads the
// globals Attack, Control, Defence and Keep back; a factor list
// "a:1,c:0.5" adds factor x v to a stat (IsAbs) or multiplies it by
// factor x (v + 100) / 100. A skill without values, a factor without ':' and
// a failing script change nothing; each is logged once per skill.
void calcPassiveSkillEffect(double* attack, double* defence, double* control, double* keep,
                            const kickvale::structs::PassiveSkillInfo& skill, int level);

}  // namespace ferv
