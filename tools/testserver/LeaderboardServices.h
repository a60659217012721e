// The leaderboard calls in a game world: the boards by type (400), the guild
// join (804) and the credit rewards (14000, claimable once). Each answers with
// what was set here; a board type never set answers an empty board with no
// place. Constructing one installs the answers; they share its state, so the
// object may go before the world does. A scripted reply in front still wins.
#pragma once

#include <memory>
#include <vector>

#include "getLeaderBoard_types.h"
#include "joinGuild_types.h"
#include "reward_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class LeaderboardServices {
public:
    explicit LeaderboardServices(GameWorld& world);

    void setBoard(kickvale::transport::getLeaderBoard::LeadBoardDef::type type,
                  const kickvale::transport::getLeaderBoard::Response& reply);
    void setJoin(const kickvale::transport::joinGuild::Response& reply);
    // Handed out by the next claim, then gone.
    void setCreditRewards(const std::vector<kickvale::structs::structRewards>& rewards);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
