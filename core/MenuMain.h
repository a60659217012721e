// The home screen: where the user lands after login and where every other
// screen returns. This form holds its layout with the broadcast marquee
// "broadcast", which the overlay feeds.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuMain : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuMain)
    static constexpr const char* kLayoutFile = "res/uis/ccbMainMenu.ccbi";

    bool onInit() override;

protected:
    MenuMain() = default;
};

}  // namespace ferv
