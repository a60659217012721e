// The rewards for time spent online. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuOnlineRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuOnlineRewards)
    static constexpr const char* kLayoutFile = "res/uis/ccbOnlineRewards.ccbi";

    bool onInit() override;

protected:
    MenuOnlineRewards() = default;
};

}  // namespace ferv
