/*
 * Answers the two training calls by changing the world's team, bag and user in place and sending
 * back the changed card and balances. Each handler makes its checks before its first write, so a
 * refused call changes nothing in the world. Card training sums the exp of what was fed and hands
 * the sum to feed, which walks the need table; soul training adds one level directly. Prices and
 * player states sit in a State block that setters and handlers share under its mutex.
 */
#include "tools/testserver/TrainingServices.h"

#include <mutex>
#include <vector>

#include "levelUpSoul_types.h"
#include "levelUp_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

// Ranks count from 0 and levels from 1, so level 3 reads index 2 of its row. Anything outside the
// grid gives 0.
int32_t tableEntry(const std::vector<std::vector<int32_t>>& grid, int rank, int level) {
    if (rank < 0 || static_cast<size_t>(rank) >= grid.size()) return 0;
    const auto& row = grid[static_cast<size_t>(rank)];
    if (level < 1 || static_cast<size_t>(level) > row.size()) return 0;
    return row[static_cast<size_t>(level - 1)];
}

// Adds exp to the card and levels it up along the need table.
void feed(ks::Player& card, int64_t exp, const ks::structGlobalVals& globals) {
    const auto& grid = globals.CardExpNeedDef.CardExpNeedGrid;
    const size_t rank = static_cast<size_t>(card.Rank);
    // A row of n needs leads up to level n + 1. With needs 100 and 200, a level 1 card holding 50
    // exp and fed 300 has 350: it pays 100, then 200, and reaches level 3, the highest, where the
    // last 50 are dropped. A rank outside the grid, a negative one included, makes the highest
    // level 1.
    const int maxLevel = rank < grid.size() ? static_cast<int>(grid[rank].size()) + 1 : 1;
    exp += card.Exp;
    int level = card.Level;
    while (level < maxLevel) {
        const int32_t need = tableEntry(grid, card.Rank, level);
        if (exp < need) break;
        exp -= need;
        ++level;
    }
    if (level >= maxLevel) exp = 0;
    card.__set_Level(static_cast<int16_t>(level));
    // The narrowing loses nothing: below the highest level the loop stopped with exp under an
    // int32_t need, and at the highest level exp was cleared.
    card.__set_Exp(static_cast<int32_t>(exp));
}

}  // namespace

struct TrainingServices::State {
    std::mutex mutex;
    int32_t cardCoins = 0;
    int32_t soul = 0;
    int32_t soulCoins = 0;
    std::map<int32_t, int8_t> playerStates;
};

TrainingServices::TrainingServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::levelUp::Request, tr::levelUp::Response>(
        70, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto target = s.team.Players.find(request.TargetPlayerId);
            if (target == s.team.Players.end() || s.user.SoftMoney < state->cardCoins) {
                response.__set_Result(kRefused);
                return;
            }
            int64_t exp = 0;
            for (int32_t id : request.SourcePlayerIdList) {
                auto card = s.team.Players.find(id);
                // Skipping the target keeps its iterator valid through the erasures. An id listed
                // twice counts once, since its card is gone at the second look.
                if (card == s.team.Players.end() || id == request.TargetPlayerId) continue;
                // The exp must be read before the erase, which ends the life of the card.
                exp += tableEntry(s.globalVals.CardExpSupplyDef.CardExpSupplyGrid,
                                  card->second.Rank, card->second.Level);
                s.team.Players.erase(card);
                response.UsedPlayerIdList.push_back(id);
            }
            for (int32_t id : request.SourceGoodsIdList) {
                auto goods = s.bag.find(id);
                if (goods == s.bag.end()) continue;
                exp += goods->second.TrainValue;
                s.bag.erase(goods);
            }
            feed(target->second, exp, s.globalVals);
            s.user.__set_SoftMoney(s.user.SoftMoney - state->cardCoins);
            response.__set_SoftMoney(s.user.SoftMoney);
            response.UpdatedPlayer[target->first] = target->second;
            // The map and the list were filled in place, past their setters, so their presence
            // flags are set by hand.
            response.__isset.UpdatedPlayer = true;
            response.__isset.UsedPlayerIdList = true;
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::levelUpSoul::Request, tr::levelUpSoul::Response>(
        71, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto target = s.team.Players.find(request.TargetPlayerId);
            if (target == s.team.Players.end() || s.user.BallSoul < state->soul ||
                s.user.SoftMoney < state->soulCoins) {
                response.__set_Result(kRefused);
                return;
            }
            // The need table plays no part here, and exp the card had gathered towards the next
            // level is cleared.
            target->second.__set_Level(static_cast<int16_t>(target->second.Level + 1));
            target->second.__set_Exp(0);
            s.user.__set_BallSoul(s.user.BallSoul - state->soul);
            s.user.__set_SoftMoney(s.user.SoftMoney - state->soulCoins);
            response.__set_BallSoulLeft(s.user.BallSoul);
            response.__set_SoftMoneyLeft(s.user.SoftMoney);
            response.__set_UpdatedPlayer(target->second);
            response.__set_PlayersState(state->playerStates);
        });
}

void TrainingServices::setPrices(int32_t cardCoins, int32_t soul, int32_t soulCoins) {
    // One lock covers all three, so a call cannot see old and new prices mixed. Until this runs,
    // each price is 0.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->cardCoins = cardCoins;
    state_->soul = soul;
    state_->soulCoins = soulCoins;
}

void TrainingServices::setPlayerStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->playerStates = states;
}

}  // namespace testserver
