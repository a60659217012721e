// The fragments the user collected and the cards they make. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuFragment : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFragment)
    static constexpr const char* kLayoutFile = "res/uis/ccbFragment.ccbi";

    bool onInit() override;

protected:
    MenuFragment() = default;
};

}  // namespace ferv
