// The bridge to a partner's account service, an account plug-in of the
// host's plug-in framework. It acts only in builds whose package settings
// enable partner accounts (Use3rdAccount or Use3rdAccountType2); in every
// other build each operation does nothing and isLogined answers false.
#pragma once

#include <map>
#include <string>

#include "platform/AccountOperateListener.h"

namespace platform {
class AccountPlugin;
class PluginManager;
}  // namespace platform

namespace ferv {

class GlobalData;

class Account3rdManager : public AccountOperateListener {
public:
    // Result type and code of the plug-in's report that its set-up finished.
    static constexpr int kInitResultType = 3;
    static constexpr int kInitResultCode = 0;

    // The bridge of the program over the shared client state and the host's
    // plug-ins, made on first use and never freed.
    static Account3rdManager* sharedAccount3rdManager();

    Account3rdManager(GlobalData& data, platform::PluginManager& plugins);
    Account3rdManager(const Account3rdManager&) = delete;
    Account3rdManager& operator=(const Account3rdManager&) = delete;

    // Only the set-up report is the bridge's own; it notes it.
    void onOperateResult(int operateType, int resultCode,
                         std::map<std::string, std::string>* info) override;
    virtual platform::AccountPlugin* getAccountManager() const { return accountManager_; }
    virtual void setAccountManager(platform::AccountPlugin* plugin) { accountManager_ = plugin; }
    virtual bool get3rdAccountInited() const { return inited_; }
    virtual void set3rdAccountInited(bool inited) { inited_ = inited; }
    ~Account3rdManager() override;

    // Loads the account plug-in the package names; results go to listener,
    // or to the bridge itself when none is given.
    void init(AccountOperateListener* listener);
    // Hands the listener to the plug-in (null: the bridge itself).
    void setResultListener(AccountOperateListener* listener);
    // Each sets the listener first (null: the bridge itself).
    void logout(AccountOperateListener* listener);
    void enterUserCenter(AccountOperateListener* listener);
    bool isLogined();
    // The listener is not used; the application's own notices go on.
    void EnterBackground(AccountOperateListener* listener);
    void LeaveBackground(AccountOperateListener* listener);

    // Whether the package enables partner accounts.
    bool isEnabled() const;

private:
    GlobalData& data_;
    platform::PluginManager& plugins_;
    platform::AccountPlugin* accountManager_ = nullptr;
    bool inited_ = false;
};

}  // namespace ferv
