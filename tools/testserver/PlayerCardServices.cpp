/*
 * Answers the card state, lock and bag calls of a game world from handlers that the constructor
 * installs. The card handlers work on one mutex-guarded map of state bits by player id, which the
 * setter and getter also reach. The bag handler keeps nothing of its own and changes the world's
 * user directly.
 */
#include "tools/testserver/PlayerCardServices.h"

#include <algorithm>
#include <mutex>

#include "getUserPlayerState_types.h"
#include "increaseBag_types.h"
#include "lockUnlockPlayer_types.h"

namespace testserver {

namespace tr = kickvale::transport;

namespace {

constexpr int8_t kLockedBit = 0x20;

}  // namespace

struct PlayerCardServices::State {
    mutable std::mutex mutex;
    std::map<int32_t, int8_t> playerStates;
};

PlayerCardServices::PlayerCardServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getUserPlayerState::Request, tr::getUserPlayerState::Response>(
        21, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::lockUnlockPlayer::Request, tr::lockUnlockPlayer::Response>(
        11000, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // A card outside the team is refused before the map is touched, so no entry appears
            // for it.
            if (s.team.Players.count(request.PlayerId) == 0) {
                response.__set_Result(kRefused);
                return;
            }
            // A card without an entry starts at 0 here. The flip turns 0 into 32 and 32 back into
            // 0, while other bits stay: 0x21 becomes 0x01.
            int8_t& bits = state->playerStates[request.PlayerId];
            bits = static_cast<int8_t>(bits ^ kLockedBit);
            // Cards with no bit left are dropped from the map. The reference into the entry is
            // dead after this.
            if (bits == 0) state->playerStates.erase(request.PlayerId);
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::increaseBag::Request, tr::increaseBag::Response>(
        91, [](const auto&, auto& response, WorldState& s) {
            const auto& prices = s.globalVals.BagIncreaseDef;
            // Must come before the index is clamped, since size() - 1 wraps around on an empty
            // list.
            if (prices.empty()) {
                response.__set_Result(kRefused);
                response.__set_Message("no enlargement");
                return;
            }
            // The count of earlier enlargements picks the price, and the last price repeats. With
            // prices 10, 20, 50, a count of 1 costs 20 and a count of 5 costs 50; a negative count
            // is taken as 0.
            const size_t index = static_cast<size_t>(std::max<int16_t>(s.user.BuyBagCount, 0));
            const int price = prices[std::min(index, prices.size() - 1)];
            if (s.user.HardMoney < price) {
                response.__set_Result(kRefused);
                response.__set_Message("not enough diamonds");
                return;
            }
            s.user.__set_HardMoney(s.user.HardMoney - price);
            s.user.__set_BagSize(static_cast<int16_t>(s.user.BagSize + s.globalVals.BagSizeStep));
            s.user.__set_BuyBagCount(static_cast<int16_t>(s.user.BuyBagCount + 1));
        });
}

// Replaces the whole map, so earlier lock toggles are lost; ids are not checked against the team.
void PlayerCardServices::setPlayerStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->playerStates = states;
}

std::map<int32_t, int8_t> PlayerCardServices::playerStates() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->playerStates;
}

}  // namespace testserver
