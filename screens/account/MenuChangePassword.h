// The screen that changes the password of the bound account.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuChangePassword : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChangePassword)
    static constexpr const char* kLayoutFile = "res/uis/ccbChangePassword.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuChangePassword() = default;
};

}  // namespace ferv
