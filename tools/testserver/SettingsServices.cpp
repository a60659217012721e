/*
 * Pays a one-time diamond reward on call 1304. The handler and setAboutReward share one State
 * block and its mutex, so the amount may change between requests.
 */
#include "tools/testserver/SettingsServices.h"

#include <mutex>

#include "receiveAboutRewards_types.h"

namespace testserver {

namespace tr = kickvale::transport;

namespace {

constexpr int8_t kAlreadyTaken = 1;

}  // namespace

struct SettingsServices::State {
    std::mutex mutex;
    // Read at claim time: a claim made before setAboutReward pays 0 and still uses up the one
    // chance.
    int32_t reward = 0;
    bool taken = false;
};

SettingsServices::SettingsServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::receiveAboutRewards::Request, tr::receiveAboutRewards::Response>(
        1304, [state](const auto&, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->taken) {
                response.__set_Result(kAlreadyTaken);
                return;
            }
            // Nothing here clears the flag, so a reward set later opens no second claim.
            state->taken = true;
            s.user.__set_HardMoney(s.user.HardMoney + state->reward);
            response.__set_HardMoneyGot(state->reward);
        });
}

void SettingsServices::setAboutReward(int32_t diamonds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->reward = diamonds;
}

}  // namespace testserver
