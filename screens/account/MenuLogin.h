// The log-in screen of an account on the account server; with the bind-user flag it binds the game being played to the account that logs in.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuLogin : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLogin)
    static constexpr const char* kLayoutFile = "res/uis/ccbLogin.ccbi";
    // Set before initialisation.
    virtual bool getBindUser() const { return bindUser_; }
    virtual void setBindUser(bool value) { bindUser_ = value; }

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;

protected:
    MenuLogin() = default;

private:
    bool bindUser_ = false;
};

}  // namespace ferv
