// The achievements and their rewards. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuAchievement : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAchievement)
    static constexpr const char* kLayoutFile = "res/uis/ccbAchievement.ccbi";

    bool onInit() override;

protected:
    MenuAchievement() = default;
};

}  // namespace ferv
