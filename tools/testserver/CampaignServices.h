// The campaign's calls in a game world: the opening hours of the event
// chapters (31). Constructing one installs the answers in the world; the
// answers share its state, so the object may go before the world does. A
// scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "getChapterTimeRules_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class CampaignServices {
public:
    using TimeRules = std::map<int32_t, kickvale::transport::getChapterTimeRules::ChapterTimeRule>;

    explicit CampaignServices(GameWorld& world);

    // The rules by chapter id that 31 answers with.
    void setTimeRules(const TimeRules& rules);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
