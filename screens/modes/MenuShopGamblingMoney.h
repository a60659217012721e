// The betting-money shop. This form holds its layout and the way back;
// what the screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuShopGamblingMoney : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShopGamblingMoney)
    static constexpr const char* kLayoutFile = "res/uis/ccbShopGamblingMoney.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuShopGamblingMoney() = default;
};

}  // namespace ferv
