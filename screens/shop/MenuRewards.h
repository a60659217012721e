// The gift hub: sign-in, energy, new-user, VIP and level gifts. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRewards)
    static constexpr const char* kLayoutFile = "res/uis/ccbRewardsMenu.ccbi";

    bool onInit() override;

protected:
    MenuRewards() = default;
};

}  // namespace ferv
