/*
 * Appends account, mission and event reports to one list in call order. The account objects write
 * into the same list through a reference to the SDK, so a test can check the order of account and
 * event reports against each other.
 */
#include "platform/RecordingAnalyticsSdk.h"

namespace platform {

namespace {

class RecordedAccount : public AnalyticsAccount {
public:
    RecordedAccount(RecordingAnalyticsSdk& sdk, std::string id) : sdk_(sdk), id_(std::move(id)) {}
    void setAccountName(const std::string& name) override {
        sdk_.record({"setAccountName", id_, {name}, false, {}});
    }
    void setLevel(int level) override {
        sdk_.record({"setLevel", id_, {std::to_string(level)}, false, {}});
    }
    void setGameServer(const std::string& server) override {
        sdk_.record({"setGameServer", id_, {server}, false, {}});
    }

private:
    // Not owned: the SDK's map owns this account, and the SDK must stay at the same address while
    // the account is in use.
    RecordingAnalyticsSdk& sdk_;
    std::string id_;
};

}  // namespace

AnalyticsAccount* RecordingAnalyticsSdk::setAccount(const std::string& id) {
    std::unique_ptr<AnalyticsAccount>& account = accounts_[id];
    if (!account) account = std::make_unique<RecordedAccount>(*this, id);
    // Recorded even when the account already exists, so count("setAccount") gives the number of
    // calls, not of distinct ids.
    record({"setAccount", id, {id}, false, {}});
    return account.get();
}

void RecordingAnalyticsSdk::onMissionBegin(const std::string& mission) {
    record({"onMissionBegin", "", {mission}, false, {}});
}

void RecordingAnalyticsSdk::onMissionCompleted(const std::string& mission) {
    record({"onMissionCompleted", "", {mission}, false, {}});
}

void RecordingAnalyticsSdk::onMissionFailed(const std::string& mission, const std::string& cause) {
    record({"onMissionFailed", "", {mission, cause}, false, {}});
}

void RecordingAnalyticsSdk::onEvent(const std::string& name, const EventMap* parameters) {
    // The map is copied, so the report outlives the caller's map. A null map and an empty one both
    // leave an empty copy, and only the flag tells them apart.
    record({"onEvent",
            "",
            {name},
            parameters != nullptr,
            parameters != nullptr ? *parameters : EventMap()});
}

std::size_t RecordingAnalyticsSdk::count(const std::string& what) const {
    std::size_t n = 0;
    for (const Report& report : reports_)
        if (report.what == what) ++n;
    return n;
}

}  // namespace platform
