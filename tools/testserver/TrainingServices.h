// The training calls in a game world: training with feed cards (70), which
// adds their exp from the world's tables, levels the card up, removes the
// fed cards and goods and takes the coins, and training with ball soul (71),
// which raises the card by one level at the set prices. Constructing one
// installs both answers in the world; a scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"

namespace testserver {

class TrainingServices {
public:
    // The result of training a card the team lacks or the user cannot pay for.
    static constexpr int8_t kRefused = 2;

    explicit TrainingServices(GameWorld& world);

    // What training with cards costs in coins, and one ball-soul level in
    // ball soul and coins.
    void setPrices(int32_t cardCoins, int32_t soul, int32_t soulCoins);
    // The player states both replies carry.
    void setPlayerStates(const std::map<int32_t, int8_t>& states);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
