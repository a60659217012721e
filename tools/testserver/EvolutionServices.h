// The rank calls in a game world: rank-up (80) and breakthrough (86) take one
// of each offered suit from the bag, the set coins (and general fragments for
// a breakthrough) and raise the card by one rank; the stage of a uniform (32)
// answers the set club and mode. Constructing one installs the answers; a
// scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class EvolutionServices {
public:
    // The result of raising a card the team lacks or the user cannot pay for.
    static constexpr int8_t kRefused = 2;

    explicit EvolutionServices(GameWorld& world);

    void setPrices(int32_t coins, int32_t jokers);
    void setTargetClub(int32_t clubId, int8_t mode);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
