// The guild line-up calls of the player list in a game world: recommending
// or removing one of the user's players (810) and naming the guild team's
// leader (811), acting on the world's guild team. Constructing one installs
// both answers in the world; the answers share its state, so the object may
// go before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class GuildFormationServices {
public:
    // The result of a call for a guild the user is not in.
    static constexpr int8_t kNotInGuild = 3;

    explicit GuildFormationServices(GameWorld& world);

    // The player states a recommendation answers with.
    void setPlayerStates(const std::map<int32_t, int8_t>& states);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
