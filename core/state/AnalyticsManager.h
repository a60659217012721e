// The client's bridge to its two analytics services: the game analytics SDK
// (an account, missions and custom events) and the install-tracking plug-in
// named in the package settings (init, login and register reports). Screens
// report by event name; nothing comes back.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace platform {
class AnalyticsAccount;
class AnalyticsPlugin;
class AnalyticsSdk;
class PluginManager;
}  // namespace platform

namespace ferv {

class GlobalData;

class AnalyticsManager {
public:
    using StringMap = std::map<std::string, std::string>;

    // The manager of the program, made on first use over the shared client
    // state, the host's plug-ins and the installed SDK; never freed.
    static AnalyticsManager* sharedAnalyticsManager();

    AnalyticsManager(GlobalData& data, platform::PluginManager& plugins,
                     std::shared_ptr<platform::AnalyticsSdk> sdk);
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;
    virtual ~AnalyticsManager();

    // Loads the install-tracking plug-in and reports the init to it.
    void init();
    // The SDK's device id names the account, else the digest of the install id.
    void start();

    void setAccount(const char* id);
    // Nothing while there is no account.
    void setAccountName(const char* name);
    void setLevel(int level);
    void setGameServer(const char* server);

    void onMissionBegin(const char* mission);
    void onMissionCompleted(const char* mission);
    void onMissionFailed(const char* mission, const char* cause);

    void onEventNP(const char* name);
    // Key and value texts in turn. A pair is kept only when both texts are
    // non-empty, a repeated key keeps its first value, a null or an odd last
    // key ends the list; without a kept pair the event carries no map.
    void onEvent(const char* name, std::initializer_list<const char*> keyValues);

    // Nothing while no plug-in is loaded.
    void AppCpaInit(StringMap values);
    void AppCpaLogin(StringMap values);
    void AppCpaRegister(StringMap values);

    bool hasPlugin() const { return plugin_ != nullptr; }
    bool hasAccount() const { return account_ != nullptr; }

private:
    GlobalData& data_;
    platform::PluginManager& plugins_;
    std::shared_ptr<platform::AnalyticsSdk> sdk_;
    platform::AnalyticsAccount* account_ = nullptr;
    platform::AnalyticsPlugin* plugin_ = nullptr;
};

}  // namespace ferv
