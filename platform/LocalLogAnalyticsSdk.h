// The analytics SDK of the desktop runner: every report becomes one line of
// the engine's log, so a play-through shows what a phone would have sent.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/AnalyticsSdk.h"

namespace platform {

class LocalLogAnalyticsSdk : public AnalyticsSdk {
public:
    // No id of its own: the client then uses its install id.
    std::string getDeviceId() override { return std::string(); }
    AnalyticsAccount* setAccount(const std::string& id) override;
    void onMissionBegin(const std::string& mission) override;
    void onMissionCompleted(const std::string& mission) override;
    void onMissionFailed(const std::string& mission, const std::string& cause) override;
    void onEvent(const std::string& name, const EventMap* parameters) override;

private:
    std::map<std::string, std::unique_ptr<AnalyticsAccount>> accounts_;
};

}  // namespace platform
