// The leaderboards. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuLeaderboard : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLeaderboard)
    static constexpr const char* kLayoutFile = "res/uis/ccbLeaderboardFlat.ccbi";

    bool onInit() override;

protected:
    MenuLeaderboard() = default;
};

}  // namespace ferv
