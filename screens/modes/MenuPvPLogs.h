// The log of the attacks made by and on the user. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuPvPLogs : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPvPLogs)
    static constexpr const char* kLayoutFile = "res/uis/ccbPvPLogs.ccbi";

    bool onInit() override;

protected:
    MenuPvPLogs() = default;
};

}  // namespace ferv
