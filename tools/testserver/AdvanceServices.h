// The advance call in a game world: advance (83) takes the offered copies of
// the card's footballer from the team, the set crystals and coins, and raises
// the card's advance stage by one. Constructing one installs the answer; a
// scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class AdvanceServices {
public:
    // The result of advancing with a copy that is missing, of another
    // footballer or the card itself, or without the means to pay.
    static constexpr int8_t kRefused = 2;

    explicit AdvanceServices(GameWorld& world);

    void setPrices(int32_t coins, int32_t crystals);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
