// The gift-code popup. This form holds its layout and the way back;
// what the screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCDkey : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCDkey)
    static constexpr const char* kLayoutFile = "res/uis/ccbCDKey.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuCDkey() = default;
};

}  // namespace ferv
