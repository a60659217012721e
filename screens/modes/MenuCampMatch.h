// The camp competition of the user's own camp. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCampMatch : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCampMatch)
    static constexpr const char* kLayoutFile = "res/uis/ccbCampMatch.ccbi";

    bool onInit() override;

protected:
    MenuCampMatch() = default;
};

}  // namespace ferv
