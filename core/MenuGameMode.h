// The game-mode hub: the campaign, attacks, the ladder, cups and guild cups.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuGameMode : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuGameMode)
    static constexpr const char* kLayoutFile = "res/uis/ccbGameModeMenu.ccbi";

    bool onInit() override;

protected:
    MenuGameMode() = default;
};

}  // namespace ferv
