// The client's half of an achievement check, over the achievement tree:
// which locked star levels the server's counters may have reached, by their
// condition scripts, and the unlocking of the ones the server confirmed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "achievement_types.h"

namespace ferv {

class AchievementCheck {
public:
    // The ids of the star levels not yet unlocked whose condition holds,
    // ascending and without repeats. Groups, achievements and star levels
    // are walked in key order.
    static std::vector<int16_t> findReached(const kickvale::structs::AchievementSystem& tree);

    // Runs the level's condition script, which leaves its answer in the
    // global "result". A script that fails, runs past its instruction budget
    // or out of memory, or never sets "result", counts as not reached; a
    // failure is logged with the level's id.
    static bool conditionHolds(const kickvale::structs::StarAchievement& star);

    // Unlocks the levels of the tree whose id was sent and which the server
    // confirmed, and answers their descriptions in ascending id order. Ids
    // that were not sent, verdicts of false and levels unlocked already
    // are passed over.
    static std::vector<std::string> unlockConfirmed(kickvale::structs::AchievementSystem& tree,
                                                    const std::vector<int16_t>& sent,
                                                    const std::map<int16_t, bool>& verdicts);
};

}  // namespace ferv
