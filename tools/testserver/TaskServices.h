// The calls of the month card, the quests and the show-girl vote in a game
// world: the month-card status and its claims (21000, 21001), the quests with
// their claims and view reports (24000), and, the first on the login host,
// the girls (40000), the vote state (40001) and the votes (40002). Claims and
// votes act on the world's user base. Constructing one installs every answer
// in the world; the answers share its state, so the object may go before the
// world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ShowGirl_types.h"
#include "queryPaymentPlanStatus_types.h"
#include "reward_types.h"
#include "tools/testserver/GameWorld.h"
#include "userQuest_types.h"

namespace testserver {

class TaskServices {
public:
    // What the vote state answers; the votes cast move CrtVoteCount on.
    struct VoteState {
        int16_t crtVoteCount = 0;
        int16_t voteCountLimit = 5;
        std::vector<int16_t> voteCosts;
        std::string voteRule;
    };

    explicit TaskServices(GameWorld& world);

    // A day claim turns the first day in state 1 to 2 and grants dayReward; a
    // special claim clears the offer and grants specialReward. A day claim
    // without such a day is answered with result 1 and no rewards.
    void setMonthCards(
        const std::vector<kickvale::transport::queryPaymentPlanStatus::PaymentPlanStatus>& plans,
        const kickvale::structs::structRewards& dayReward,
        const kickvale::structs::structRewards& specialReward);
    std::vector<kickvale::transport::queryPaymentPlanStatus::PaymentPlanStatus> monthCards() const;
    // A claim of a collectable quest (status 3) marks it claimed (2) and grants
    // its brief's coins and diamonds; any other claim sets no rewards. A view
    // report turns the new quests (1) of that type to 0.
    void setQuests(const std::vector<kickvale::transport::userQuest::structQuest>& quests);
    std::vector<kickvale::transport::userQuest::structQuest> quests() const;
    void setGirls(const std::vector<kickvale::ShowGirl::ShowGirl>& girls);
    // A vote adds its count to the girl and the vote state, takes the paid
    // votes' diamonds off the world's user and grants voteReward.
    void setVoteState(const VoteState& state, const kickvale::structs::structRewards& voteReward);
    VoteState voteState() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
