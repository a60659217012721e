// The betting calls in a game world: a bet (8003), the bundle list (8005) and
// a purchase of betting money or of a bundle (8006). The bundle list and a
// purchase answer with the reply set last; a bet answers Result 0. Each
// installs over the login's 8006 answer. The answers share the object's
// state, so it may go before the world does. A scripted reply in front
// still wins.
#pragma once

#include <memory>

#include "tools/testserver/GameWorld.h"
#include "userGamblingBundles_types.h"
#include "userGamblingTransaction_types.h"

namespace testserver {

class BettingServices {
public:
    explicit BettingServices(GameWorld& world);

    void setBundles(const kickvale::transport::userGamblingBundles::Response& reply);
    void setTransaction(const kickvale::transport::userGamblingTransaction::Response& reply);

    // The replies; shared with the answers.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
