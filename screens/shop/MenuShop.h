// The shop hub. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuShop : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuShop)
    static constexpr const char* kLayoutFile = "res/uis/ccbShop.ccbi";

    bool onInit() override;

protected:
    MenuShop() = default;
};

}  // namespace ferv
