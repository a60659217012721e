// The month card and its daily claims. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuMonthCard : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuMonthCard)
    static constexpr const char* kLayoutFile = "res/uis/ccbMonthCard.ccbi";

    bool onInit() override;

protected:
    MenuMonthCard() = default;
};

}  // namespace ferv
