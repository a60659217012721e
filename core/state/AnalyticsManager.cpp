/*
 * Forwards reports to two services, either of which may be absent: an SDK handed over at
 * construction and a plug-in looked up by init(). Reports to an absent one are dropped, not
 * queued, so start() has to precede the account setters and init() the AppCpa reports.
 */
#include "core/state/AnalyticsManager.h"

#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "platform/AnalyticsSdk.h"
#include "platform/DeviceServices.h"
#include "platform/PluginManager.h"
#include "quorvel/util/Digest.h"

namespace ferv {

namespace {

// Building a std::string from a null pointer is undefined, so null becomes empty text here.
std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

}  // namespace

AnalyticsManager* AnalyticsManager::sharedAnalyticsManager() {
    static AnalyticsManager* const instance = new AnalyticsManager(
        *GlobalData::sharedGlobalData(), *platform::PluginManager::getInstance(),
        platform::AnalyticsSdk::installed());
    return instance;
}

// Stores references only, so data and plugins must outlive the manager; sdk may be null.
AnalyticsManager::AnalyticsManager(GlobalData& data, platform::PluginManager& plugins,
                                   std::shared_ptr<platform::AnalyticsSdk> sdk)
    : data_(data), plugins_(plugins), sdk_(std::move(sdk)) {}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::init() {
    const kickvale::structs::PackageSpecial& package = data_.getPackageSpecial();
    // Cleared first, so that a repeated init() with no plug-in name, or with a failed load, does
    // not keep reporting to the earlier plug-in.
    plugin_ = nullptr;
    if (!package.PluginAppCpaName.empty()) {
        // A plug-in of another kind under that name is not ours to report to.
        plugin_ =
            dynamic_cast<platform::AnalyticsPlugin*>(plugins_.loadPlugin(package.PluginAppCpaName));
    }
    if (plugin_ == nullptr) return;
    AppCpaInit({{"key", package.AppCpaKey}, {"channel", package.ChannelName}});
}

// Without either id the account stays unset, and a later call can try again. On the fallback path
// the SDK is given the digest, not the install id itself.
void AnalyticsManager::start() {
    if (!sdk_) return;
    const std::string sdkId = sdk_->getDeviceId();
    if (!sdkId.empty()) {
        setAccount(sdkId.c_str());
        return;
    }
    const std::string installId = DeviceServices::getUUID();
    // The digest of nothing would be one account shared by every such device.
    if (installId.empty()) {
        engine::log("analytics: no device id yet; no account set");
        return;
    }
    setAccount(QuorvelLib::getMd5(installId).c_str());
}

void AnalyticsManager::setAccount(const char* id) {
    if (!sdk_) return;
    // The account is held by plain pointer and not deleted here; a new call replaces it with
    // whatever the SDK returns.
    account_ = sdk_->setAccount(text(id));
}

void AnalyticsManager::setAccountName(const char* name) {
    if (account_ != nullptr) account_->setAccountName(text(name));
}

void AnalyticsManager::setLevel(int level) {
    if (account_ != nullptr) account_->setLevel(level);
}

void AnalyticsManager::setGameServer(const char* server) {
    if (account_ != nullptr) account_->setGameServer(text(server));
}

void AnalyticsManager::onMissionBegin(const char* mission) {
    if (sdk_) sdk_->onMissionBegin(text(mission));
}

void AnalyticsManager::onMissionCompleted(const char* mission) {
    if (sdk_) sdk_->onMissionCompleted(text(mission));
}

void AnalyticsManager::onMissionFailed(const char* mission, const char* cause) {
    if (sdk_) sdk_->onMissionFailed(text(mission), text(cause));
}

void AnalyticsManager::onEventNP(const char* name) {
    if (sdk_) sdk_->onEvent(text(name), nullptr);
}

void AnalyticsManager::onEvent(const char* name, std::initializer_list<const char*> keyValues) {
    StringMap kept;
    for (auto it = keyValues.begin(); it != keyValues.end(); it += 2) {
        const char* key = *it;
        // The test for a missing partner comes before the value is read, and leaving here keeps
        // the step of two from running past the end. The list "a", "1", "b", "", "c" keeps only
        // a=1: b has an empty value and is skipped, c has no partner and ends the loop.
        if (key == nullptr || it + 1 == keyValues.end()) break;
        const char* value = *(it + 1);
        if (value == nullptr) break;
        if (*key == '\0' || *value == '\0') continue;
        kept.emplace(key, value);  // a repeated key keeps its first value
    }
    if (!sdk_) return;
    // The map is local, so the pointer passed is good only until this call returns.
    sdk_->onEvent(text(name), kept.empty() ? nullptr : &kept);
}

void AnalyticsManager::AppCpaInit(StringMap values) {
    if (plugin_ != nullptr) plugin_->AppCpaInit(values);
}

void AnalyticsManager::AppCpaLogin(StringMap values) {
    if (plugin_ != nullptr) plugin_->AppCpaLogin(values);
}

void AnalyticsManager::AppCpaRegister(StringMap values) {
    if (plugin_ != nullptr) plugin_->AppCpaRegister(values);
}

}  // namespace ferv
