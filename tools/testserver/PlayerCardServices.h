// The calls of the player picker, the player detail and the bag enlargement
// in a game world: the player states (21), locking and unlocking a card
// (11000, which toggles the lock bit) and one bag enlargement (91, paid
// from the world's user base at the price the global values give).
// Constructing one installs every answer in the world; the answers share its
// state, so the object may go before the world does. A scripted reply in
// front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class PlayerCardServices {
public:
    // The result of a lock for a card the team lacks, or an enlargement the
    // user cannot pay for.
    static constexpr int8_t kRefused = 1;

    explicit PlayerCardServices(GameWorld& world);

    void setPlayerStates(const std::map<int32_t, int8_t>& states);
    std::map<int32_t, int8_t> playerStates() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
