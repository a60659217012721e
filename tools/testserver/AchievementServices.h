// The achievement calls of a game world: the counters the server keeps
// (service 1001, getAchievementParams) and its verdicts on the star levels a
// client sends for verification (service 1000, verifyAchievements).
// Constructing one installs both answers in the world; the answers share its
// state, so the object may go before the world does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class AchievementServices {
public:
    explicit AchievementServices(GameWorld& world);

    void setParams(const std::map<std::string, double>& params);
    // The star levels the server takes as reached: each id sent is answered
    // true when listed here, false otherwise.
    void setReached(const std::set<int16_t>& ids);
    // Verdicts added to every verify reply whatever the client sent.
    void setExtraVerdicts(const std::map<int16_t, bool>& verdicts);
    // The Result of the replies (64 carries the achievement bit).
    void setParamsResult(int8_t result);
    void setVerifyResult(int8_t result);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
