// The betting-money purchase, drawn over the screen that opened it.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuBuyGamblingMoney : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBuyGamblingMoney)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyGamblingMoney.ccbi";

    bool onInit() override;

protected:
    MenuBuyGamblingMoney() = default;
};

}  // namespace ferv
