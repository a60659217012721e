// The camp competition's calls in a game world: the competition (22000),
// the user's camp (22001), the leaderboard (22002, asked with the camp
// request), the waiting reward count (22003), the claim (22004) and the
// match (200). Each answers with the reply set last, as it stands.
// Constructing one installs the answers in the world; the answers share its
// state, so the object may go before the world does. A scripted reply in
// front still wins.
#pragma once

#include <memory>

#include "calcMatch_types.h"
#include "getCampInfos_types.h"
#include "getCampLeaderBoard_types.h"
#include "getCampRewardsCount_types.h"
#include "receiveCampRewards_types.h"
#include "tools/testserver/GameWorld.h"
#include "userCamp_types.h"

namespace testserver {

class CampServices {
public:
    explicit CampServices(GameWorld& world);

    void setCampInfos(const kickvale::transport::getCampInfos::Response& reply);
    void setUserCamp(const kickvale::transport::userCamp::Response& reply);
    void setLeaderboard(const kickvale::transport::getCampLeaderBoard::Response& reply);
    void setRewardsCount(const kickvale::transport::getCampRewardsCount::Response& reply);
    void setReceiveRewards(const kickvale::transport::receiveCampRewards::Response& reply);
    void setMatch(const kickvale::transport::calcMatch::Response& reply);

    // The replies; shared with the answers.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
