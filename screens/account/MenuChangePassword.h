// The screen that changes the password of the account of the active login.
// Passwords leave the screen only as their digests.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuChangePassword : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuChangePassword)
    static constexpr const char* kLayoutFile = "res/uis/ccbVrxChangePassword.ccbi";
    static constexpr int kChangePasswd = 2003;
    static constexpr int kSuccessGuid = 0;
    static constexpr int kSuccessButton = 10;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

protected:
    MenuChangePassword() = default;
};

}  // namespace ferv
