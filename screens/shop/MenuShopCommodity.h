// The commodity shop: usable goods for diamonds. This form holds its layout and the way back;
// what the screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuShopCommodity : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopCommodity)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuShopCommodity() = default;
};

}  // namespace ferv
