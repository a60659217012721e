/*
 * Answers the shop calls of a game world, charging the world's user and refusing before any change
 * when a purchase is not possible. Commodities and energy are priced from the world's global
 * values. Coin exchanges and gift codes come from a mutex-guarded state that the setters fill and
 * the handlers use up: an exchange moves on to the next offer, and a code works once.
 */
#include "tools/testserver/PurchaseServices.h"

#include <mutex>

#include "buyCommodity_types.h"
#include "buyEnergy_types.h"
#include "buySoftMoney_types.h"
#include "inputCDKey_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Holds two coin offers, the current one and the one that follows it. The doubling flag belongs to
// the current offer alone.
struct PurchaseServices::State {
    std::mutex mutex;
    int16_t coinCost = 10;
    int16_t coinsGot = 1000;
    bool critical = false;
    int16_t nextCoinCost = 20;
    int16_t nextCoinsGot = 1000;
    std::map<std::string, ks::structRewards> codes;
};

PurchaseServices::PurchaseServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::buyCommodity::Request, tr::buyCommodity::Response>(
        16001, [](const auto& request, auto& response, WorldState& s) {
            for (const ks::Goods& goods : s.globalVals.CommodityListDef) {
                if (goods.Id != request.CommodityId) continue;
                // The product is taken in 64 bits so that a large count cannot wrap to a small
                // cost: 100000 times 30000 is 3000000000, beyond a 32-bit integer.
                const int64_t cost = static_cast<int64_t>(goods.MoneyValue) * request.buyCount;
                // Leaving the loop leads to the refusal below it, the same end as for an id that
                // is not listed.
                if (request.buyCount < 1 || cost > s.user.HardMoney) break;
                s.user.__set_HardMoney(static_cast<int32_t>(s.user.HardMoney - cost));
                // A copy is changed, so the quantity bought does not overwrite the one in the
                // world's commodity list.
                ks::Goods got = goods;
                got.__set_Quantity(request.buyCount);
                ks::structRewards rewards;
                rewards.__set_Goods({got});
                response.__set_CommodityGot(rewards);
                // Set after the charge, so the client receives the new balance.
                response.__set_newUserBase(s.user);
                return;
            }
            response.__set_Result(kRefused);
            response.__set_Message("refused");
        });
    world.answer<tr::buySoftMoney::Request, tr::buySoftMoney::Response>(
        94, [state](const auto&, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (s.user.HardMoney < state->coinCost) {
                response.__set_Result(kRefused);
                response.__set_Message("refused");
                return;
            }
            // A critical exchange doubles the coins but not the cost: by default 10 diamonds give
            // 1000 coins, or 2000 when critical.
            const int16_t got = static_cast<int16_t>(state->coinsGot * (state->critical ? 2 : 1));
            s.user.__set_HardMoney(s.user.HardMoney - state->coinCost);
            s.user.__set_SoftMoney(s.user.SoftMoney + got);
            s.user.__set_BuySoftCount(static_cast<int8_t>(s.user.BuySoftCount + 1));
            response.__set_isCritical(state->critical);
            response.__set_thisHardCost(state->coinCost);
            response.__set_thisSoftGot(got);
            response.__set_nextHardCost(state->nextCoinCost);
            response.__set_nextSoftGot(state->nextCoinsGot);
            // Moves to the next offer only after the reply has read the current one. The next
            // offer itself stays, so the default costs run 10, 20, 20 and so on until a setter
            // changes them.
            state->coinCost = state->nextCoinCost;
            state->coinsGot = state->nextCoinsGot;
            state->critical = false;
        });
    world.answer<tr::buyEnergy::Request, tr::buyEnergy::Response>(
        92, [](const auto&, auto& response, WorldState& s) {
            const auto& prices = s.globalVals.BuyEnergyHardCost;
            const int count = s.user.BuyEnergyCount;
            // The range tests come first because the price lookup needs a valid index. Each
            // purchase uses the next price and the list's end is the limit: with prices 20 and 50,
            // the third purchase is refused. An empty list refuses the first.
            if (count < 0 || count >= static_cast<int>(prices.size()) ||
                s.user.HardMoney < prices[static_cast<size_t>(count)]) {
                response.__set_Result(kRefused);
                response.__set_Message("refused");
                return;
            }
            s.user.__set_HardMoney(s.user.HardMoney - prices[static_cast<size_t>(count)]);
            s.user.__set_Energy(s.user.Energy + s.globalVals.BuyEnergyValue);
            s.user.__set_BuyEnergyCount(static_cast<int8_t>(count + 1));
            response.__set_UserBase(s.user);
        });
    world.answer<tr::inputCDKey::Request, tr::inputCDKey::Response>(
        13000, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto code = state->codes.find(request.CDKey);
            if (code == state->codes.end()) {
                response.__set_Result(kRefused);
                response.__set_Message("unknown code");
                return;
            }
            // Of the reward, the coins are added to the user here; the reply carries the whole
            // record.
            s.user.__set_SoftMoney(s.user.SoftMoney + code->second.SoftMoney);
            response.__set_Rewards(code->second);
            // Erased last, since the lines above still read the entry. A second use of the code is
            // then refused as unknown.
            state->codes.erase(code);
        });
}

// Sets the current offer only. When critical is true, coins must be at most 16383, so that the
// doubled amount fits in 16 bits.
void PurchaseServices::setCoinExchange(int16_t cost, int16_t coins, bool critical) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->coinCost = cost;
    state_->coinsGot = coins;
    state_->critical = critical;
}

void PurchaseServices::setNextCoinExchange(int16_t cost, int16_t coins) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->nextCoinCost = cost;
    state_->nextCoinsGot = coins;
}

// Adding a code again replaces its reward, and makes a used code valid once more.
void PurchaseServices::addGiftCode(const std::string& code, const ks::structRewards& rewards) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->codes[code] = rewards;
}

}  // namespace testserver
