// The show-girl vote. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuShowGirlVote : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShowGirlVote)
    static constexpr const char* kLayoutFile = "res/uis/ccbShowGirlVote.ccbi";

    bool onInit() override;

protected:
    MenuShowGirlVote() = default;
};

}  // namespace ferv
