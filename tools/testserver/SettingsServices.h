// The call of the about screen in a game world: the one-time reward for
// reading the credits (1304). Constructing one installs the answer in the
// world; the answer shares its state, so the object may go before the world
// does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class SettingsServices {
public:
    explicit SettingsServices(GameWorld& world);

    // The diamonds the reward grants: the first claim gets them and adds them
    // to the user's diamonds; every later one is refused with result 1.
    void setAboutReward(int32_t diamonds);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
