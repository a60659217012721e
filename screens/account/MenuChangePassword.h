// The screen that changes the password of the account of the active login.
// Passwords leave the screen only as their digests.
#pragma once

#include "screens/account/MenuAccountForm.h"

namespace ferv {

class MenuChangePassword : public MenuAccountForm {
public:
    QUORVEL_SCENE_CREATE(MenuChangePassword)
    static constexpr const char* kLayoutFile = "res/uis/ccbVrxChangePassword.ccbi";
    static constexpr int kChangePasswd = 2003;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onOk(engine::Ref* sender);

    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

protected:
    MenuChangePassword() = default;
};

}  // namespace ferv
