// The game analytics SDK: an account with name, level and game server,
// missions begun, completed or failed, and custom events by name with an
// optional map of text parameters. Nothing comes back but the SDK's own
// device id. One SDK serves the process; until one is installed the local
// log serves.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {

class AnalyticsAccount {
public:
    virtual ~AnalyticsAccount() = default;
    virtual void setAccountName(const std::string& name) = 0;
    virtual void setLevel(int level) = 0;
    virtual void setGameServer(const std::string& server) = 0;
};

class AnalyticsSdk {
public:
    using EventMap = std::map<std::string, std::string>;

    virtual ~AnalyticsSdk() = default;

    // The SDK's own id of this device; "" when it has none.
    virtual std::string getDeviceId() = 0;
    // The account of that id, made or found; it lives as long as the SDK.
    virtual AnalyticsAccount* setAccount(const std::string& id) = 0;
    virtual void onMissionBegin(const std::string& mission) = 0;
    virtual void onMissionCompleted(const std::string& mission) = 0;
    virtual void onMissionFailed(const std::string& mission, const std::string& cause) = 0;
    // parameters null: the event carries no parameter map at all.
    virtual void onEvent(const std::string& name, const EventMap* parameters) = 0;

    // Null puts the local log back.
    static void install(std::shared_ptr<AnalyticsSdk> sdk);
    static std::shared_ptr<AnalyticsSdk> installed();
};

}  // namespace platform
