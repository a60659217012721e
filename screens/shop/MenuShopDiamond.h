// The diamond shop: the diamond offers of the global values and the way to the VIP pages.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuShopDiamond : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopDiamond)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";

    bool onInit() override;

protected:
    MenuShopDiamond() = default;
};

}  // namespace ferv
