/*
 * Passes account operations on to the plug-in that init loads, once the package settings allow
 * partner accounts. init stores the plug-in pointer, and until it is set, logout, the user centre,
 * the login question and the background notices return without effect. Results come back through a
 * single listener on the plug-in, and each operation that takes one replaces it just before the
 * call.
 */
#include "core/Account3rdManager.h"

#include "core/GlobalData.h"
#include "engine/Log.h"
#include "platform/PluginManager.h"

namespace ferv {

namespace {

// The plug-in shows its pages over the game in landscape, with a
// see-through background.
const platform::StringMap& pageOptions() {
    static const platform::StringMap options = {{"IsLandscape", "1"}, {"IsTranspart", "1"}};
    return options;
}

}  // namespace

Account3rdManager* Account3rdManager::sharedAccount3rdManager() {
    // Both references are bound on the first call and kept for the life of the process.
    static Account3rdManager* const instance = new Account3rdManager(
        *GlobalData::sharedGlobalData(), *platform::PluginManager::getInstance());
    return instance;
}

Account3rdManager::Account3rdManager(GlobalData& data, platform::PluginManager& plugins)
    : data_(data), plugins_(plugins) {}

Account3rdManager::~Account3rdManager() = default;

bool Account3rdManager::isEnabled() const {
    const kickvale::structs::PackageSpecial& package = data_.getPackageSpecial();
    return package.Use3rdAccount || package.Use3rdAccountType2;
}

// The set-up report gets here only while the bridge itself is the listener. With a caller's
// listener in place, inited_ stays as it was unless that listener passes the report on or calls
// set3rdAccountInited.
void Account3rdManager::onOperateResult(int operateType, int resultCode,
                                        std::map<std::string, std::string>*) {
    if (!isEnabled()) return;
    if (operateType == kInitResultType && resultCode == kInitResultCode) inited_ = true;
}

void Account3rdManager::init(AccountOperateListener* listener) {
    if (!isEnabled()) return;
    const std::string& name = data_.getPackageSpecial().PluginAccountName;
    // An empty name skips the load, and the cast turns a plug-in of another kind into null, so
    // both cases end in the log line below.
    accountManager_ =
        name.empty() ? nullptr : dynamic_cast<platform::AccountPlugin*>(plugins_.loadPlugin(name));
    if (accountManager_ == nullptr) {
        engine::log("partner accounts: the package's account plug-in is not available");
        return;
    }
    setResultListener(listener);
}

void Account3rdManager::setResultListener(AccountOperateListener* listener) {
    if (accountManager_ == nullptr) return;
    accountManager_->setResultListener(listener != nullptr ? listener : this);
}

void Account3rdManager::logout(AccountOperateListener* listener) {
    if (!isEnabled() || accountManager_ == nullptr) return;
    // Set before the call, so that a result reported during logout already reaches the new
    // listener.
    setResultListener(listener);
    accountManager_->logout(pageOptions());
}

void Account3rdManager::enterUserCenter(AccountOperateListener* listener) {
    if (!isEnabled() || accountManager_ == nullptr) return;
    setResultListener(listener);
    accountManager_->enterUserCenter();
}

bool Account3rdManager::isLogined() {
    if (!isEnabled() || accountManager_ == nullptr) return false;
    return accountManager_->isLogined();
}

void Account3rdManager::EnterBackground(AccountOperateListener*) {
    if (!isEnabled() || accountManager_ == nullptr) return;
    accountManager_->enterBackground();
}

void Account3rdManager::LeaveBackground(AccountOperateListener*) {
    if (!isEnabled() || accountManager_ == nullptr) return;
    accountManager_->leaveBackground();
}

}  // namespace ferv
