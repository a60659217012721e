// The coin purchase: coins for diamonds.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuBuyCoin : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBuyCoin)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyCoin.ccbi";

    bool onInit() override;

protected:
    MenuBuyCoin() = default;
};

}  // namespace ferv
