// The bridge to a partner's account service, an account plug-in of the
// host's plug-in framework. It acts only in builds whose package settings
// enable partner accounts (Use3rdAccount or Use3rdAccountType2); in every
// other build each operation but setResultListener does nothing and
// isLogined answers false.
#pragma once

#include <cstddef>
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
    // Operation types and result codes of the plug-in's reports.
    static constexpr int kLoginOperation = 0;
    static constexpr int kInitResultType = 3;
    static constexpr int kInitResultCode = 0;
    static constexpr int kLoggedIn = 0;
    static constexpr int kLoginFailed = 1;
    static constexpr int kLoginCancelled = 2;
    // The longest user id or token taken from the plug-in.
    static constexpr std::size_t kMaxLoginValueBytes = 256;
    // The setting that holds the application secret handed to the plug-in,
    // a member of the package's server configuration file.
    static constexpr const char* kAppSecretSetting = "partner_app_secret";

    // The bridge of the program over the shared client state and the host's
    // plug-ins, made on first use and never freed.
    static Account3rdManager* sharedAccount3rdManager();

    Account3rdManager(GlobalData& data, platform::PluginManager& plugins);
    Account3rdManager(const Account3rdManager&) = delete;
    Account3rdManager& operator=(const Account3rdManager&) = delete;

    // ---- Virtual operations, in slot order -------------------------------
    // Only the set-up report is the bridge's own; it notes it.
    void onOperateResult(int operateType, int resultCode,
                         std::map<std::string, std::string>* info) override;
    virtual platform::AccountPlugin* getAccountManager() const { return accountManager_; }
    virtual void setAccountManager(platform::AccountPlugin* plugin) { accountManager_ = plugin; }
    // The package's application id, stored by init.
    virtual std::string getAppKey() const { return appKey_; }
    virtual void setAppKey(std::string key) { appKey_ = std::move(key); }
    virtual bool get3rdAccountInited() const { return inited_; }
    virtual void set3rdAccountInited(bool inited) { inited_ = inited; }
    ~Account3rdManager() override;

    // Loads the account plug-in the package names and hands it the
    // developer-info map; results go to listener, or to the bridge itself
    // when none is given.
    void init(AccountOperateListener* listener);
    // Hands the listener to the plug-in (null: the bridge itself).
    void setResultListener(AccountOperateListener* listener);
    // The listener handed to the plug-in last; null before any.
    AccountOperateListener* getResultListener() const { return listener_; }
    // Each sets the listener first (null: the bridge itself). Without a
    // loaded plug-in a login is answered at once as failed, so a screen that
    // waits for the answer is never left waiting.
    void login(AccountOperateListener* listener);
    void logout(AccountOperateListener* listener);
    void enterUserCenter(AccountOperateListener* listener);
    bool isLogined();
    // The listener is not used; the application's own notices go on.
    void EnterBackground(AccountOperateListener* listener);
    void LeaveBackground(AccountOperateListener* listener);

    // Whether the package enables partner accounts.
    bool isEnabled() const;

    // The developer-info map init hands the plug-in.
    std::map<std::string, std::string> developerInfo() const;

    // Reads a successful login's values: "userId" and "token" must both be
    // non-empty printable text of at most kMaxLoginValueBytes bytes (else
    // false, with one line logged that names no value); "nickName" may be
    // missing.
    static bool readLoginValues(const std::map<std::string, std::string>* info, std::string& userId,
                                std::string& token, std::string& nickName);

private:
    // The secret from the package's settings; empty (and logged) when absent.
    static std::string appSecret();

    GlobalData& data_;
    platform::PluginManager& plugins_;
    platform::AccountPlugin* accountManager_ = nullptr;
    AccountOperateListener* listener_ = nullptr;
    std::string appKey_;
    bool inited_ = false;
};

}  // namespace ferv
