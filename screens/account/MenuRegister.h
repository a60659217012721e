// The screen that creates an account on the account server.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuRegister : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRegister)
    static constexpr const char* kLayoutFile = "res/uis/ccbRegister.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuRegister() = default;
};

}  // namespace ferv
