// The purchases of the shop popups in a game world: commodities (16001),
// coins for diamonds (94), energy for diamonds (92) and gift codes (13000),
// each acting on the world's user base and bag. Constructing one installs
// every answer in the world; the answers share its state, so the object may
// go before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "reward_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class PurchaseServices {
public:
    // The result of a purchase the user cannot pay for, or of an unknown code.
    static constexpr int8_t kRefused = 2;

    explicit PurchaseServices(GameWorld& world);

    // The price and the coins of the next coin exchange, and whether it is
    // doubled.
    void setCoinExchange(int16_t cost, int16_t coins, bool critical);
    // The price and the coins of the exchange after that.
    void setNextCoinExchange(int16_t cost, int16_t coins);
    // What a gift code grants; a code not set is refused.
    void addGiftCode(const std::string& code, const kickvale::structs::structRewards& rewards);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver
