#pragma once

#include <string>

// The effects a match plays. The battle loads them with the match, so that
// none is first loaded in the middle of play.
namespace ferv::battlesounds {

inline const std::string kFight = "res/sounds/fight.mp3";
inline const std::string kSkill = "res/sounds/skilleffect.mp3";
inline const std::string kGoalIn = "res/sounds/goalin.mp3";
inline const std::string kGoalMissed = "res/sounds/fightfail.mp3";

inline const std::string* const kAll[] = {&kFight, &kSkill, &kGoalIn, &kGoalMissed};

}  // namespace ferv::battlesounds
