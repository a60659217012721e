// The betting screen with the matches of the current betting day. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuGambling : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGambling)
    static constexpr const char* kLayoutFile = "res/uis/ccbGambling.ccbi";

    bool onInit() override;

protected:
    MenuGambling() = default;
};

}  // namespace ferv
