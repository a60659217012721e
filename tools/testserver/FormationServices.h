// The calls of the formation editor and the formation catalogue in a game
// world: saving a line-up (46), buying a formation (93) and the vote for the
// guild's formation (808). Constructing one installs the answers in the
// world; they share its state, so the object may go before the world does.
// A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class FormationServices {
public:
    explicit FormationServices(GameWorld& world);

    // The player states every accepted line-up is answered with.
    void setPlayersState(const std::map<int32_t, int8_t>& states);
    // The guild's votes by user, as the world took them.
    std::map<int32_t, int32_t> votes() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
