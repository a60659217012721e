// The rewards of the camp competition, one row per leaderboard position
// band, from the global values alone: the raid table's screen on the camp
// bands, with its "camp" look.
#pragma once

#include "screens/modes/MenuPvpBonusInfo.h"

namespace ferv {

class MenuCampBonusInfo : public MenuPvpBonusInfo {
public:
    QUORVEL_SCENE_CREATE(MenuCampBonusInfo)
    static constexpr const char* kTimeline = "camp";

protected:
    MenuCampBonusInfo() = default;
    std::map<int32_t, kickvale::structs::structRewardBrief>& brackets() override;
    void onLayoutRead() override { playActionWithTimes(kTimeline, 1); }
};

}  // namespace ferv
