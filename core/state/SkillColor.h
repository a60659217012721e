// The colour of each skill level, used when skill names are coloured.
#pragma once

namespace ferv {

constexpr int kSkillColorLevels = 5;

// Red, green and blue of skill levels 0 to 4: white, green, blue, purple and
// yellow.
extern const int SkillColor[kSkillColorLevels][3];

}  // namespace ferv
