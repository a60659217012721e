/*
 * Holds the colour table that the header declares, shared by its users.
 */
#include "core/state/SkillColor.h"

namespace ferv {

const int SkillColor[kSkillColorLevels][3] = {
    {255, 255, 255}, {116, 255, 129}, {116, 195, 255}, {234, 116, 255}, {255, 250, 116},
};

}  // namespace ferv
