/*
 * Turns account, mission and event reports into lines of text for the engine's log. Account
 * objects are made once per id and owned by the map; each keeps its id, so a later name, level or
 * server line shows whom it concerns.
 */
#include "platform/LocalLogAnalyticsSdk.h"

#include "engine/Log.h"

namespace platform {

namespace {

class LoggedAccount : public AnalyticsAccount {
public:
    explicit LoggedAccount(std::string id) : id_(std::move(id)) {}
    void setAccountName(const std::string& name) override {
        engine::logLine("analytics: account " + id_ + " name " + name);
    }
    void setLevel(int level) override {
        engine::logLine("analytics: account " + id_ + " level " + std::to_string(level));
    }
    void setGameServer(const std::string& server) override {
        engine::logLine("analytics: account " + id_ + " server " + server);
    }

private:
    std::string id_;
};

}  // namespace

AnalyticsAccount* LocalLogAnalyticsSdk::setAccount(const std::string& id) {
    // The lookup inserts an empty slot for a new id, and the reference lets the next line fill it
    // in place. A known id gets its earlier object back.
    std::unique_ptr<AnalyticsAccount>& account = accounts_[id];
    if (!account) account = std::make_unique<LoggedAccount>(id);
    engine::logLine("analytics: account " + id);
    // The map keeps ownership, so the caller must not delete the pointer or use it after this SDK
    // object is gone.
    return account.get();
}

void LocalLogAnalyticsSdk::onMissionBegin(const std::string& mission) {
    engine::logLine("analytics: mission begun " + mission);
}

void LocalLogAnalyticsSdk::onMissionCompleted(const std::string& mission) {
    engine::logLine("analytics: mission completed " + mission);
}

void LocalLogAnalyticsSdk::onMissionFailed(const std::string& mission, const std::string& cause) {
    engine::logLine("analytics: mission failed " + mission + " (" + cause + ")");
}

// For "start" with a=1 the line ends in "start {a=1}". An empty map gives "start {}" and a null
// one just "start", so the two can be told apart.
void LocalLogAnalyticsSdk::onEvent(const std::string& name, const EventMap* parameters) {
    std::string line = "analytics: event " + name;
    if (parameters != nullptr) {
        line += " {";
        bool first = true;
        for (const auto& entry : *parameters) {
            line += (first ? "" : ", ") + entry.first + "=" + entry.second;
            first = false;
        }
        line += "}";
    }
    engine::logLine(line);
}

}  // namespace platform
