// The ladder's calls in a game world: the opponent list (1400), the
// popularity payout (1401), the exchange (1403), the recent matches (1404),
// the exchange counts (1405) and the match (200). Each answers with the reply
// set last, as it stands. Constructing one installs the answers in the world;
// the answers share its state, so the object may go before the world does. A
// scripted reply in front still wins.
#pragma once

#include <memory>

#include "calcMatch_types.h"
#include "changeReputation_types.h"
#include "getRCHistory_types.h"
#include "getReputationHistory_types.h"
#include "getReputationOpList_types.h"
#include "receiveReputation_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class LadderServices {
public:
    explicit LadderServices(GameWorld& world);

    void setOpList(const kickvale::transport::getReputationOpList::Response& reply);
    void setReceive(const kickvale::transport::receiveReputation::Response& reply);
    void setChange(const kickvale::transport::changeReputation::Response& reply);
    void setHistory(const kickvale::transport::getReputationHistory::Response& reply);
    void setRCHistory(const kickvale::transport::getRCHistory::Response& reply);
    void setMatch(const kickvale::transport::calcMatch::Response& reply);

    // The replies; shared with the answers.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
