/*
 * Answers the player-state, sale, commodity and album calls. Two of the handlers only send back
 * what a setter stored; the sale and the commodity use change the world's team, bag and user. All
 * of them lock the mutex of one shared State block, so a setter called between requests takes
 * effect from the next answer on.
 */
#include "tools/testserver/StorageServices.h"

#include <mutex>
#include <optional>
#include <vector>

#include "getIllustrated_types.h"
#include "getUserPlayerState_types.h"
#include "sellGoodsPlayers_types.h"
#include "useCommodity_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

// The sale price the world pays for any card or goods.
constexpr int32_t kPrice = 10;
constexpr int8_t kRefused = 1;

}  // namespace

struct StorageServices::State {
    mutable std::mutex mutex;
    std::map<int32_t, int8_t> playerStates;
    // Zero is a real limit that lists nobody; any negative value lifts the limit.
    int soldListLimit = -1;
    // The optional tells a map that was never set from one set to empty, which is sent. No setter
    // takes it back to unset.
    std::optional<std::map<int32_t, int8_t>> saleStates;
    ks::structRewards commodityRewards;
    tr::getIllustrated::structUserIllustrated illustrated;
};

StorageServices::StorageServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getUserPlayerState::Request, tr::getUserPlayerState::Response>(
        21, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::sellGoodsPlayers::Request, tr::sellGoodsPlayers::Response>(
        90, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            std::vector<int32_t> sold;
            for (int32_t id : request.Players2Sell) {
                // A repeated id finds nothing the second time, so one card is paid once.
                if (s.team.Players.erase(id) == 0) continue;
                s.user.__set_SoftMoney(s.user.SoftMoney + kPrice);
                // The limit shortens only the reply. With a limit of 1 and three cards sold, all
                // three leave the team and 30 coins are paid, but one id is listed.
                if (state->soldListLimit < 0 ||
                    static_cast<int>(sold.size()) < state->soldListLimit)
                    sold.push_back(id);
            }
            // The whole bag entry goes for one price, whatever its quantity, and sold goods are
            // not listed in the reply.
            for (int32_t id : request.Goods2Sell)
                if (s.bag.erase(id) != 0) s.user.__set_SoftMoney(s.user.SoftMoney + kPrice);
            response.__set_SoftMoney(s.user.SoftMoney);
            response.__set_SoldPlayerIdList(sold);
            if (state->saleStates) response.__set_PlayersState(*state->saleStates);
        });
    world.answer<tr::useCommodity::Request, tr::useCommodity::Response>(
        16000, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto goods = s.bag.find(request.GoodsId);
            // The end test guards the quantity read after it. Counts below 1 are refused because
            // subtracting a negative count would enlarge the stack.
            if (goods == s.bag.end() || request.useCount < 1 ||
                goods->second.Quantity < request.useCount) {
                response.__set_Result(kRefused);
                return;
            }
            goods->second.__set_Quantity(goods->second.Quantity - request.useCount);
            // A used-up stack leaves the bag, so using 3 of 3 removes the entry and a further use
            // is refused. The iterator is invalid after the erase.
            if (goods->second.Quantity < 1) s.bag.erase(goods);
            // The rewards are the same for any use count and are only reported; this handler does
            // not add them to the user.
            response.__set_Rewards(state->commodityRewards);
        });
    world.answer<tr::getIllustrated::Request, tr::getIllustrated::Response>(
        10000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_UserIllustrated(state->illustrated);
        });
}

void StorageServices::setPlayerStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->playerStates = states;
}

void StorageServices::setSoldListLimit(int limit) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->soldListLimit = limit;
}

void StorageServices::setSaleStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->saleStates = states;
}

void StorageServices::setCommodityRewards(const ks::structRewards& rewards) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->commodityRewards = rewards;
}

void StorageServices::setIllustrated(const tr::getIllustrated::structUserIllustrated& illustrated) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->illustrated = illustrated;
}

}  // namespace testserver
