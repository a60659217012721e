// The choice of a camp, for a user who has none while a competition runs. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCampChoose : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCampChoose)
    static constexpr const char* kLayoutFile = "res/uis/ccbCampChoose.ccbi";

    bool onInit() override;

protected:
    MenuCampChoose() = default;
};

}  // namespace ferv
