/*
 * Installs answers that turn fragments into cards, split cards, clone a card and report a drop
 * stage. The first three move value between the world's bag, its team and the user's Joker
 * balance, and each reply reports the new balance unless a clone is refused. Exchanges and clones
 * draw their card ids from one counter in the shared State, so no id is handed out twice. Each
 * answer holds the State's mutex for its whole run.
 */
#include "tools/testserver/FragmentServices.h"

#include <algorithm>
#include <mutex>

#include "copyPlayer_types.h"
#include "disassemblyPlayers_types.h"
#include "getTargetClub_types.h"
#include "usePieces_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int8_t kRefused = 1;

}  // namespace

// Shared with the answers through a shared pointer. nextCardId only grows, so the first new card
// gets 900 and the next 901, whichever call makes them.
struct FragmentServices::State {
    mutable std::mutex mutex;
    int32_t nextCardId = kFirstNewCardId;
    int32_t stageId = 0;
    int8_t mode = 0;
    std::map<int32_t, int8_t> splitStates;
};

FragmentServices::FragmentServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    // Each fragment makes one card of the footballer it drops, paying the
    // missing pieces with general fragments.
    world.answer<tr::usePieces::Request, tr::usePieces::Response>(
        61, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            for (int32_t id : request.GoodsIdList) {
                auto goods = s.bag.find(id);
                // An id that is not in the bag or has no package size is passed over; the rest of
                // the list still goes ahead.
                if (goods == s.bag.end() || goods->second.Package <= 0) continue;
                const int32_t taken =
                    std::min<int32_t>(goods->second.Quantity, goods->second.Package);
                // With a package of 10 and 7 pieces in the bag, 7 are taken and 3 general
                // fragments fill the gap. With 25 pieces, 10 are taken, none are needed and 15
                // stay.
                const int32_t general = goods->second.Package - taken;
                // Skips before anything is changed, so an exchange the user cannot afford costs
                // nothing, and a cheaper one later in the list may still succeed.
                if (general > s.user.Joker) continue;
                s.user.__set_Joker(s.user.Joker - general);
                ks::Player card;
                card.__set_PlayerId(state->nextCardId++);
                card.__set_UniqueID(goods->second.DropOut);
                card.__set_Name("made of " + goods->second.Name);
                s.team.Players[card.PlayerId] = card;
                response.PlayersGot[card.PlayerId] = card;
                response.Goods2Remove[id] = static_cast<int16_t>(taken);
                goods->second.__set_Quantity(goods->second.Quantity - taken);
                // Must come after the last use of goods, since erasing the entry invalidates the
                // iterator.
                if (goods->second.Quantity < 1) s.bag.erase(goods);
            }
            // Refused only when no card at all was made; a partly filled request counts as a
            // success.
            if (response.PlayersGot.empty()) response.__set_Result(kRefused);
            response.__set_Joker(s.user.Joker);
        });
    world.answer<tr::disassemblyPlayers::Request, tr::disassemblyPlayers::Response>(
        62, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            for (int32_t id : request.Players2Disassembly)
                if (s.team.Players.erase(id) != 0)
                    s.user.__set_Joker(s.user.Joker + kJokersPerSplit);
            response.__set_Joker(s.user.Joker);
            response.__set_PlayersState(state->splitStates);
        });
    world.answer<tr::copyPlayer::Request, tr::copyPlayer::Response>(
        63, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            const ks::Player* model = nullptr;
            // No early exit, so when several cards share the UniqueID the last one in the map's
            // order becomes the model.
            for (const auto& entry : s.team.Players)
                if (entry.second.UniqueID == request.UniqueID) model = &entry.second;
            if (model == nullptr || model->Joker > s.user.Joker) {
                response.__set_Result(kRefused);
                return;
            }
            s.user.__set_Joker(s.user.Joker - model->Joker);
            // The clone keeps the model's other fields; only the id, rank and level are set anew.
            // The model itself stays in the team.
            ks::Player card = *model;
            card.__set_PlayerId(state->nextCardId++);
            card.__set_Rank(0);
            card.__set_Level(1);
            s.team.Players[card.PlayerId] = card;
            response.__set_PlayerGot(card);
            response.__set_Joker(s.user.Joker);
        });
    world.answer<tr::getTargetClub::Request, tr::getTargetClub::Response>(
        32, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_targetClubId(state->stageId);
            response.__set_clubMode(state->mode);
        });
}

void FragmentServices::setTargetClub(int32_t stageId, int8_t mode) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stageId = stageId;
    state_->mode = mode;
}

void FragmentServices::setSplitStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->splitStates = states;
}

}  // namespace testserver
