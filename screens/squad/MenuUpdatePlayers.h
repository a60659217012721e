// The screen on which cards are improved. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuUpdatePlayers : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUpdatePlayers)
    static constexpr const char* kLayoutFile = "res/uis/ccbPlayerUpdate.ccbi";

    bool onInit() override;

protected:
    MenuUpdatePlayers() = default;
};

}  // namespace ferv
