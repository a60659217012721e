// The VIP weekly gifts of the rewards hub. This form holds its layout and
// the way back; what the screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuVIPWeeklyGifts : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuVIPWeeklyGifts)
    static constexpr const char* kLayoutFile = "res/uis/ccbVIPWeeklyGifts.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuVIPWeeklyGifts() = default;
};

}  // namespace ferv
