// The ladder: the user's rank, the opponents to challenge and the exchange.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuLadder : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLadder)
    static constexpr const char* kLayoutFile = "res/uis/ccbLadder.ccbi";

    bool onInit() override;

protected:
    MenuLadder() = default;
};

}  // namespace ferv
