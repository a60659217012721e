// The first payment bonus. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuFirstCharge : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFirstCharge)
    static constexpr const char* kLayoutFile = "res/uis/ccbFirstCharge.ccbi";

    bool onInit() override;

protected:
    MenuFirstCharge() = default;
};

}  // namespace ferv
