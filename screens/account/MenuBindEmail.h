// The screen that binds an e-mail address to the bound account.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuBindEmail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuBindEmail)
    static constexpr const char* kLayoutFile = "res/uis/ccbBindEmail.ccbi";

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuBindEmail() = default;
};

}  // namespace ferv
