// The calls of the storage, fragments and album screens in a game world:
// the player states (21), selling players and goods (90), using a commodity
// (16000) and the album's record (10000), each acting on the world's team,
// bag and user base. Constructing one installs every
// answer in the world; the answers share its state, so the object may go
// before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "getIllustrated_types.h"
#include "reward_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class StorageServices {
public:
    explicit StorageServices(GameWorld& world);

    // The map that the state call answers with.
    void setPlayerStates(const std::map<int32_t, int8_t>& states);
    // The sale lists at most this many of the players it sold; -1 all of them.
    void setSoldListLimit(int limit);
    // The sale answers with this player-state map; without one it sends none.
    void setSaleStates(const std::map<int32_t, int8_t>& states);
    // What one use of a commodity gives.
    void setCommodityRewards(const kickvale::structs::structRewards& rewards);
    // What the album's record holds.
    void setIllustrated(
        const kickvale::transport::getIllustrated::structUserIllustrated& illustrated);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
