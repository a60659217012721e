/*
 * Installs three answers in a game world, two that raise a card's rank for a price and one that
 * reports a set club and mode. The prices and the club live in a State shared between this object
 * and the answers, which read it on each call, so a setter affects the calls that follow. The
 * cards, the bag and the money are the world's own and are changed in place. Both rank calls go
 * through raise() and differ in what they charge.
 */
#include "tools/testserver/EvolutionServices.h"

#include <mutex>
#include <vector>

#include "breakthrough_types.h"
#include "getTargetClub_types.h"
#include "rankUp_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Held by a shared pointer that the answers copy, so it outlives the services object if the world
// does. The mutex guards these fields between the setters and the answers. Prices start at 0,
// which makes a raise free until setPrices() is called.
struct EvolutionServices::State {
    std::mutex mutex;
    int32_t coins = 0;
    int32_t jokers = 0;
    int32_t clubId = 0;
    int8_t mode = 0;
};

namespace {

// Takes one of every offered suit; false when the card or a suit is missing.
bool raise(WorldState& s, int32_t target, const std::vector<int32_t>& suits) {
    // Everything is checked before anything is taken, so a false result leaves the bag and the
    // card as they were. An empty list of suits passes and costs no suit.
    auto card = s.team.Players.find(target);
    if (card == s.team.Players.end()) return false;
    for (int32_t key : suits)
        if (s.bag.count(key) == 0) return false;
    for (int32_t key : suits) {
        auto goods = s.bag.find(key);
        // A suit listed twice with one left is erased on its first turn, so the second must look
        // it up again and skip it.
        if (goods == s.bag.end()) continue;
        goods->second.__set_Quantity(goods->second.Quantity - 1);
        if (goods->second.Quantity <= 0) s.bag.erase(goods);
    }
    card->second.__set_Rank(static_cast<int8_t>(card->second.Rank + 1));
    return true;
}

}  // namespace

EvolutionServices::EvolutionServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::rankUp::Request, tr::rankUp::Response>(
        80, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // raise() must stay last in this condition: it changes the bag and the card, and the
            // short circuit keeps it from running when the coins fall short. Exactly enough is
            // accepted: 500 coins at a price of 500 leave 0.
            if (s.user.SoftMoney < state->coins ||
                !raise(s, request.TargetPlayerId, request.SourceGoodsIdList)) {
                response.__set_Result(kRefused);
                return;
            }
            s.user.__set_SoftMoney(s.user.SoftMoney - state->coins);
            response.__set_SoftMoney(s.user.SoftMoney);
            // at() finds the card, since raise() has just returned true for the same id.
            response.__set_RankupPlayer(s.team.Players.at(request.TargetPlayerId));
        });
    world.answer<tr::breakthrough::Request, tr::breakthrough::Response>(
        86, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Both currencies are checked before raise() runs, so a user short of either keeps the
            // suits and pays nothing.
            if (s.user.SoftMoney < state->coins || s.user.Joker < state->jokers ||
                !raise(s, request.TargetPlayerId, request.SourceGoodsIdList)) {
                response.__set_Result(kRefused);
                return;
            }
            s.user.__set_SoftMoney(s.user.SoftMoney - state->coins);
            s.user.__set_Joker(s.user.Joker - state->jokers);
            response.__set_SoftMoneyLeft(s.user.SoftMoney);
            response.__set_JokerLeft(s.user.Joker);
            response.__set_RankupPlayer(s.team.Players.at(request.TargetPlayerId));
        });
    world.answer<tr::getTargetClub::Request, tr::getTargetClub::Response>(
        32, [state](const auto&, auto& response, WorldState&) {
            // The request is ignored. FragmentServices answers the same id 32 from a state of its
            // own, so setting the club here does not change the one set there.
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_targetClubId(state->clubId);
            response.__set_clubMode(state->mode);
        });
}

void EvolutionServices::setPrices(int32_t coins, int32_t jokers) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->coins = coins;
    state_->jokers = jokers;
}

void EvolutionServices::setTargetClub(int32_t clubId, int8_t mode) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->clubId = clubId;
    state_->mode = mode;
}

}  // namespace testserver
