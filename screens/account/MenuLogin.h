// The log-in screen of an account: it fetches the account's game users and
// then binds the game user being played to the account (bind mode, from the
// settings) or logs the account's newest game user in (login mode, from the
// account entry). Builds with the second kind of partner accounts offer the
// partner's login here too. Openers create it without initialisation, set
// the mode, then initialise it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/AccountOperateListener.h"
#include "screens/account/MenuAccountForm.h"

namespace ferv {

class MenuLogin : public MenuAccountForm, public AccountOperateListener {
public:
    QUORVEL_SCENE_CREATE(MenuLogin)
    static constexpr const char* kLayoutFile = "res/uis/ccbVrxLogin.ccbi";
    static constexpr int kAccountLogin = 2001;
    static constexpr int kAccountUserList = 3003;
    static constexpr int kBindUser = 2002;

    ~MenuLogin() override;

    // ---- Virtual operations, in slot order -------------------------------
    virtual bool getBindUser() const { return BindUser_; }
    virtual void setBindUser(bool value) { BindUser_ = value; }
    virtual void onLogin(engine::Ref* sender);
    virtual void onForgot(engine::Ref* sender);
    virtual void on3rdLogin(engine::Ref* sender);
    void onOperateResult(int operateType, int resultCode,
                         std::map<std::string, std::string>* info) override;

    bool onInit() override;
    void onEnterExt() override {}
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;

    const GlobalData::AccountRecord& getAccount() const { return account_; }
    int32_t getNewestUserId() const { return newestUserId_; }

protected:
    MenuLogin() = default;

private:
    void onAccountLoggedIn(HttpResponce* record);
    void onUserList(HttpResponce* record);
    void onBound(HttpResponce* record);
    void askUserList(int32_t gtype);

    bool BindUser_ = true;
    GlobalData::AccountRecord account_;
    int32_t newestUserId_ = -1;
    int32_t newestLoginTime_ = 0;
    std::string accountToken_;
    bool partnerLogin_ = false;
    std::string partnerAccountId_;
};

}  // namespace ferv
