// The screen that asks the account service to reset a forgotten password by
// e-mail.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuResetPassword : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuResetPassword)
    static constexpr const char* kLayoutFile = "res/uis/ccbVrxForgot.ccbi";
    static constexpr int kResetPasswd = 2005;
    static constexpr int kSuccessGuid = 0;
    static constexpr int kSuccessButton = 10;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onReset(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void onBack(engine::Ref* sender) override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

protected:
    MenuResetPassword() = default;
};

}  // namespace ferv
