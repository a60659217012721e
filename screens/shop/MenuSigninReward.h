// The daily sign-in gifts. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuSigninReward : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuSigninReward)
    static constexpr const char* kLayoutFile = "res/uis/ccbLevelBonus.ccbi";

    bool onInit() override;

protected:
    MenuSigninReward() = default;
};

}  // namespace ferv
