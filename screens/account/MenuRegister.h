// The screen that creates an account on the account service and binds the
// logged-in game user to it. The password leaves the screen only as its
// digest.
#pragma once

#include <string>

#include "screens/account/MenuAccountForm.h"

namespace ferv {

class MenuRegister : public MenuAccountForm {
public:
    QUORVEL_SCENE_CREATE(MenuRegister)
    static constexpr const char* kLayoutFile = "res/uis/ccbVrxRegister.ccbi";
    static constexpr int kRegister = 2000;
    static constexpr int kBindUser = 2002;

    // ---- Virtual operations, in slot order -------------------------------
    virtual void onReg(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override {}
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    const GlobalData::AccountRecord& getAccount() const { return account_; }

protected:
    MenuRegister() = default;

private:
    void onRegistered(HttpResponce* record);
    void onBound(HttpResponce* record);
    void sendBind();

    GlobalData::AccountRecord account_;
};

}  // namespace ferv
