// The training rooms. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuTranningRoom : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuTranningRoom)
    static constexpr const char* kLayoutFile = "res/uis/ccbTrainingRoom.ccbi";

    bool onInit() override;

protected:
    MenuTranningRoom() = default;
};

}  // namespace ferv
