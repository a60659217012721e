// The campaign's calls in a game world: the opening hours of the event
// chapters (31), a stage's opponent (41), the match (200), a chapter's
// diamond reward (1305), a reset of a stage's attempts (96), the chapter
// chest (1303), the sweep (210) and the reset of the day's sweeps (220). Constructing one installs the answers in the world; the
// answers share its state, so the object may go before the world does. A
// scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "calcMatch_types.h"
#include "clubBase_types.h"
#include "getChapterTimeRules_types.h"
#include "goods_types.h"
#include "reward_types.h"
#include "tools/testserver/GameWorld.h"
#include "userteam_types.h"
#include "wipeOut_types.h"

namespace testserver {

class CampaignServices {
public:
    using TimeRules = std::map<int32_t, kickvale::transport::getChapterTimeRules::ChapterTimeRule>;

    explicit CampaignServices(GameWorld& world);

    // The rules by chapter id that 31 answers with.
    void setTimeRules(const TimeRules& rules);
    // What 41 answers for a stage id; an unknown stage gets result 1.
    void setStage(int32_t stageId, const kickvale::structs::Userteam& team,
                  const kickvale::structs::ClubBase& club,
                  const std::vector<kickvale::structs::Goods>& drops);
    // The rewards 1303 answers with.
    void setChestRewards(const kickvale::structs::structRewards& rewards);
    // The reply of 200, as it stands.
    void setMatchReply(const kickvale::transport::calcMatch::Response& reply);
    // The reply of 210, as it stands.
    void setWipeOutReply(const kickvale::transport::wipeOut::Response& reply);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
