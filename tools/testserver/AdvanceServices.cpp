/*
 * Handles one call that trades copies of a card, coins and crystals for a higher stage of that
 * card. The handler checks the means and the copies first, then changes the team and the balances
 * in the world's state and answers with the new values. Just the prices live in this object's
 * record.
 */
#include "tools/testserver/AdvanceServices.h"

#include <mutex>
#include <set>
#include <vector>

#include "advance_types.h"

namespace testserver {

namespace tr = kickvale::transport;

// Both prices start at zero, so an advance costs nothing until setPrices is called.
struct AdvanceServices::State {
    std::mutex mutex;
    int32_t coins = 0;
    int32_t crystals = 0;
};

namespace {

// Every copy is another card of the same footballer, offered once.
bool copiesValid(const WorldState& s, int32_t target, const std::vector<int32_t>& copies) {
    auto card = s.team.Players.find(target);
    if (card == s.team.Players.end()) return false;
    std::set<int32_t> seen;
    for (int32_t id : copies) {
        auto copy = s.team.Players.find(id);
        // The end() test must come before the copy is read. The insert fails on a repeated id, so
        // {5, 5} is refused. An empty list passes.
        if (id == target || copy == s.team.Players.end() || !seen.insert(id).second ||
            copy->second.UniqueID != card->second.UniqueID)
            return false;
    }
    return true;
}

}  // namespace

AdvanceServices::AdvanceServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::advance::Request, tr::advance::Response>(
        83, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Nothing has been changed yet at this point, so a refusal leaves the team and the
            // balances as they were.
            if (s.user.SoftMoney < state->coins || s.user.Crystal < state->crystals ||
                !copiesValid(s, request.TargetPlayerId, request.SourcePlayersIdList)) {
                response.__set_Result(kRefused);
                return;
            }
            for (int32_t id : request.SourcePlayersIdList) s.team.Players.erase(id);
            s.user.__set_SoftMoney(s.user.SoftMoney - state->coins);
            s.user.__set_Crystal(s.user.Crystal - state->crystals);
            // at() finds the card because copiesValid required it in the team and refused it as
            // its own copy.
            auto& card = s.team.Players.at(request.TargetPlayerId);
            card.__set_Advance(static_cast<int8_t>(card.Advance + 1));
            response.__set_SoftMoney(s.user.SoftMoney);
            response.__set_Crystal(s.user.Crystal);
            response.__set_AdvancedPlayer(card);
        });
}

void AdvanceServices::setPrices(int32_t coins, int32_t crystals) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->coins = coins;
    state_->crystals = crystals;
}

}  // namespace testserver
