// The quests stored in the client state. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuTasks : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuTasks)
    static constexpr const char* kLayoutFile = "res/uis/ccbTasks.ccbi";

    bool onInit() override;

protected:
    MenuTasks() = default;
};

}  // namespace ferv
