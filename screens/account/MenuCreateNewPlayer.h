// The new-player screen: where a user without a game user on an account
// creates one.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCreateNewPlayer : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCreateNewPlayer)
    static constexpr const char* kLayoutFile = "res/uis/ccbCreateNewPlayer.ccbi";

    bool onInit() override;

protected:
    MenuCreateNewPlayer() = default;
};

}  // namespace ferv
