// An analytics SDK for tests: it records every report, and its device id is
// what the test sets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnalyticsSdk.h"

namespace platform {

class RecordingAnalyticsSdk : public AnalyticsSdk {
public:
    struct Report {
        // "setAccount", "setAccountName", "setLevel", "setGameServer",
        // "onMissionBegin", "onMissionCompleted", "onMissionFailed", "onEvent".
        std::string what;
        std::string account;  // the account id for the account reports
        std::vector<std::string> arguments;
        bool hasMap = false;  // events only: whether a parameter map came
        EventMap map;
    };

    std::string deviceId;

    std::string getDeviceId() override { return deviceId; }
    AnalyticsAccount* setAccount(const std::string& id) override;
    void onMissionBegin(const std::string& mission) override;
    void onMissionCompleted(const std::string& mission) override;
    void onMissionFailed(const std::string& mission, const std::string& cause) override;
    void onEvent(const std::string& name, const EventMap* parameters) override;

    const std::vector<Report>& reports() const { return reports_; }
    std::size_t count(const std::string& what) const;
    void clear() { reports_.clear(); }
    // Used by the accounts it makes.
    void record(Report report) { reports_.push_back(std::move(report)); }

private:
    std::map<std::string, std::unique_ptr<AnalyticsAccount>> accounts_;
    std::vector<Report> reports_;
};

}  // namespace platform
