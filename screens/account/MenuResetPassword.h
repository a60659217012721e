// The screen that asks the account service to reset a forgotten password by
// e-mail.
#pragma once

#include "screens/account/MenuAccountForm.h"

namespace ferv {

class MenuResetPassword : public MenuAccountForm {
public:
    QUORVEL_SCENE_CREATE(MenuResetPassword)
    static constexpr const char* kLayoutFile = "res/uis/ccbVrxForgot.ccbi";
    static constexpr int kResetPasswd = 2005;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onReset(engine::Ref* sender);

    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

protected:
    MenuResetPassword() = default;
};

}  // namespace ferv
