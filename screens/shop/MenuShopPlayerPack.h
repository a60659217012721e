// The player-pack tab of the shop.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuShopPlayerPack : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopPlayerPack)
    static constexpr const char* kLayoutFile = "res/uis/ccbShopPlayerPack.ccbi";

    bool onInit() override;

protected:
    MenuShopPlayerPack() = default;
};

}  // namespace ferv
