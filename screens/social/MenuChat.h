// The chat rooms. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuChat : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChat)
    static constexpr const char* kLayoutFile = "res/uis/ccbChat.ccbi";

    bool onInit() override;

protected:
    MenuChat() = default;
};

}  // namespace ferv
