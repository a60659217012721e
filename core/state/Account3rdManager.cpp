/*
 * Passes account operations on to a plug-in loaded by name and routes its reports to one listener
 * at a time. init must come first: it stores the application id, builds the developer information,
 * loads the plug-in and configures it. Later operations check that partner accounts are enabled
 * and that a plug-in is loaded, and login, logout and the user centre also replace the listener
 * before they call it. Screens can pass the values of a login report through readLoginValues
 * before using them.
 */
#include "core/state/Account3rdManager.h"

#include <memory>

#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/Log.h"
#include "platform/PluginManager.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/JsonNode.h"
#include "quorvel/util/JsonUtils.h"

namespace ferv {

namespace {

// The address the plug-in's service asks to verify a partner login.
constexpr int kSessionVerifyService = 2900;
// The package's server configuration; an update pack's copy wins.
constexpr const char* kSettingsDefault = "res/datas/config_default.json";
constexpr const char* kSettingsOverride = "res/datas/config.json";

// The plug-in shows its pages over the game in landscape, with a
// see-through background.
const platform::StringMap& pageOptions() {
    static const platform::StringMap options = {{"IsLandscape", "1"}, {"IsTranspart", "1"}};
    return options;
}

// Accepts bytes 0x20 to 0x7e, so a space passes, while control characters and every byte of a
// non-ASCII UTF-8 letter are refused. A value of 256 bytes passes and one of 257 does not.
bool isUsableLoginValue(const std::string& value) {
    if (value.empty() || value.size() > Account3rdManager::kMaxLoginValueBytes) return false;
    for (char ch : value) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

}  // namespace

Account3rdManager* Account3rdManager::sharedAccount3rdManager() {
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

// Reports reach this method only while the bridge itself is the listener. When a caller gave its
// own listener to init, the set-up report goes there and inited_ is not changed here.
void Account3rdManager::onOperateResult(int operateType, int resultCode,
                                        std::map<std::string, std::string>*) {
    if (!isEnabled()) return;
    if (operateType == kInitResultType && resultCode == kInitResultCode) inited_ = true;
}

std::string Account3rdManager::appSecret() {
    using QuorvelLib::FileManager;
    // One file is chosen whole and the two are never merged: if the override exists but lacks the
    // secret, the default is not consulted.
    const char* path =
        FileManager::isFileExist(kSettingsOverride) ? kSettingsOverride : kSettingsDefault;
    std::unique_ptr<QuorvelLib::JsonNode> root(
        QuorvelLib::JsonNode::parse(FileManager::getFileAsString(path)));
    QuorvelLib::JsonNode* node =
        root ? QuorvelLib::JsonUtils::getSubNodeByKey(root.get(), kAppSecretSetting) : nullptr;
    // A setting of another type, such as a number, counts as absent.
    if (node == nullptr || node->type != QuorvelLib::JsonNode::String) {
        engine::log(
            "partner accounts: the settings hold no application secret; an empty one is "
            "handed to the plug-in");
        return std::string();
    }
    return node->text;
}

// "AppId" comes from appKey_ and not from the package, so it is empty until init or setAppKey has
// stored one. "AppKey" is the package's own, separate value.
std::map<std::string, std::string> Account3rdManager::developerInfo() const {
    const kickvale::structs::PackageSpecial& package = data_.getPackageSpecial();
    Server* server = Server::sharedServer();
    return {
        {"AppId", appKey_},
        {"AppKey", package.AppKey},
        {"AppSecret", appSecret()},
        {"Channel", package.ChannelName},
        {"ExtParam0", package.ExtParam0},
        {"ExtParam1", package.ExtParam1},
        {"ExtParam2", package.ExtParam2},
        {"SessionVerifyURL", server->getUrl(kSessionVerifyService)},
        {"ServerHostIp", server->getLoginHostIp()},
        {"DEBUG", "NO"},
    };
}

void Account3rdManager::init(AccountOperateListener* listener) {
    if (!isEnabled()) return;
    const kickvale::structs::PackageSpecial& package = data_.getPackageSpecial();
    appKey_ = package.AppId;
    // Built before the plug-in loads, as the plug-in expects it at once.
    const platform::StringMap info = developerInfo();
    const std::string& name = package.PluginAccountName;
    // An empty name, a failed load and a plug-in that is not an account plug-in all end as null
    // here.
    accountManager_ =
        name.empty() ? nullptr : dynamic_cast<platform::AccountPlugin*>(plugins_.loadPlugin(name));
    if (accountManager_ == nullptr) {
        engine::log("partner accounts: the package's account plug-in is not available");
        return;
    }
    // The listener goes in before the configuration, so a report made during configuration already
    // has a receiver.
    setResultListener(listener);
    accountManager_->configDeveloperInfo(info);
}

// Without a plug-in the previous listener_ is kept. The listener is held as a plain pointer and
// not owned, so it must stay alive until another one replaces it.
void Account3rdManager::setResultListener(AccountOperateListener* listener) {
    if (accountManager_ == nullptr) return;
    listener_ = listener != nullptr ? listener : this;
    accountManager_->setResultListener(listener_);
}

void Account3rdManager::login(AccountOperateListener* listener) {
    if (!isEnabled()) return;
    if (accountManager_ == nullptr) {
        engine::log("partner accounts: a login without the account plug-in counts as failed");
        // The failure is reported before login returns, so the caller must be ready for it by
        // then. It carries an empty map rather than null and leaves listener_ unchanged. If the
        // bridge is the target, its onOperateResult ignores the report, as the type is not the
        // set-up one.
        AccountOperateListener* target = listener != nullptr ? listener : this;
        std::map<std::string, std::string> none;
        target->onOperateResult(kLoginOperation, kLoginFailed, &none);
        return;
    }
    setResultListener(listener);
    accountManager_->login(pageOptions());
}

void Account3rdManager::logout(AccountOperateListener* listener) {
    // Without a plug-in a logout ends silently, unlike a login, so a caller must not wait for a
    // report.
    if (!isEnabled() || accountManager_ == nullptr) return;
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

// The current listener is left in place, so a login still under way keeps reporting to the one
// that started it.
void Account3rdManager::EnterBackground(AccountOperateListener*) {
    if (!isEnabled() || accountManager_ == nullptr) return;
    accountManager_->enterBackground();
}

void Account3rdManager::LeaveBackground(AccountOperateListener*) {
    if (!isEnabled() || accountManager_ == nullptr) return;
    accountManager_->leaveBackground();
}

bool Account3rdManager::readLoginValues(const std::map<std::string, std::string>* info,
                                        std::string& userId, std::string& token,
                                        std::string& nickName) {
    // Gives a pointer into the caller's map, or null when the map or the key is missing, so a
    // missing value stays distinct from an empty one.
    auto value = [info](const char* key) -> const std::string* {
        if (info == nullptr) return nullptr;
        auto it = info->find(key);
        return it != info->end() ? &it->second : nullptr;
    };
    const std::string* id = value("userId");
    const std::string* secret = value("token");
    const bool idOk = id != nullptr && isUsableLoginValue(*id);
    const bool tokenOk = secret != nullptr && isUsableLoginValue(*secret);
    if (!idOk || !tokenOk) {
        // When both values are unusable, only the user id is named.
        engine::log("partner accounts: a login without a usable %s counts as failed",
                    !idOk ? "user id" : "token");
        return false;
    }
    // The outputs are written only after both checks pass, so a refused login leaves the caller's
    // strings as they were.
    userId = *id;
    token = *secret;
    const std::string* nick = value("nickName");
    // The nickname is not checked like the other two: it may be empty, long or non-ASCII.
    nickName = nick != nullptr ? *nick : std::string();
    return true;
}

}  // namespace ferv
