// The calls of the fragments screen in a game world: exchanging fragments
// for players (61), splitting players (62), cloning a footballer (63) and
// the stage where a fragment drops (32), each acting on the world's team,
// bag and general fragments. Constructing one installs every answer in the
// world; the answers share its state, so the object may go before the
// world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class FragmentServices {
public:
    // The general fragments one split player gives.
    static constexpr int32_t kJokersPerSplit = 5;
    // Cards made by exchanges and clones get ids from here on.
    static constexpr int32_t kFirstNewCardId = 900;

    explicit FragmentServices(GameWorld& world);

    // The stage and mode the drop-stage call answers with.
    void setTargetClub(int32_t stageId, int8_t mode);
    // The player states the split answers with.
    void setSplitStates(const std::map<int32_t, int8_t>& states);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
