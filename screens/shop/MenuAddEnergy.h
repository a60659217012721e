// The energy purchase: energy for diamonds.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuAddEnergy : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuAddEnergy)
    static constexpr const char* kLayoutFile = "res/uis/ccbBuyEnergy.ccbi";

    bool onInit() override;

protected:
    MenuAddEnergy() = default;
};

}  // namespace ferv
