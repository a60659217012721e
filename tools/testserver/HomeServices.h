// The calls of the home screen in a game world: the user's counters with
// the world's user base (4000), the camp reward count (22003), the camp
// leaderboard (22002) and the user's camp (22001). Constructing one installs
// every answer in the world; the answers share its state, so the object may
// go before the world does. A scripted reply in front still wins. The camp
// status and the quests are the upkeep's answers (UpkeepServices).
#pragma once

#include <cstdint>
#include <memory>

#include "getUserVals_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class HomeServices {
public:
    explicit HomeServices(GameWorld& world);

    void setUserValues(const kickvale::transport::getUserVals::structUserVals& values);
    void setCampRewardCount(int32_t count);
    // The user's camp reply: its result and the camp it names.
    void setMyCamp(int8_t result, int32_t campId);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
