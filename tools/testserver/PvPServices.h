// The raid calls in a game world: the weekly raid credit (103), the shield
// purchase (102), which answers with the end time set here, the opponent
// search (100) and its confirmation (101). The match (200) is the
// campaign's answer.
// Constructing one installs the answers; they share its state, so the
// object may go before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>

#include "searchOpponent_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class PvPServices {
public:
    explicit PvPServices(GameWorld& world);

    void setWeeklyCredit(int32_t credit);
    // The shield end 102 answers with.
    void setShieldEnd(int32_t end);
    // The reply of 100, as it stands.
    void setOpponent(const kickvale::transport::searchOpponent::Response& reply);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
