// The settings screen, drawn over the home screen. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuConfig : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuConfig)
    static constexpr const char* kLayoutFile = "res/uis/ccbConfig.ccbi";

    bool onInit() override;

protected:
    MenuConfig() = default;
};

}  // namespace ferv
