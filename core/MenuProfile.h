// The user's profile, drawn over the home screen. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuProfile : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuProfile)
    static constexpr const char* kLayoutFile = "res/uis/ccbProfile.ccbi";

    bool onInit() override;

protected:
    MenuProfile() = default;
};

}  // namespace ferv
