/*
 * Plays back stored replies for the bundle list and the purchase, and lets a bet through with its
 * response untouched. The setters and the two stored answers meet in one record under a mutex,
 * which the handlers keep alive. No balance in the world changes here.
 */
#include "tools/testserver/BettingServices.h"

#include <mutex>

#include "bidGambling_types.h"

namespace testserver {

namespace tr = kickvale::transport;

// The replies start default-constructed, and that is what goes out before a setter is called.
struct BettingServices::State {
    std::mutex mutex;
    tr::userGamblingBundles::Response bundles;
    tr::userGamblingTransaction::Response transaction;
};

BettingServices::BettingServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // It reads no stored reply, so the handler needs neither the record nor its lock.
    world.answer<tr::bidGambling::Request, tr::bidGambling::Response>(
        8003, [](const auto&, auto&, WorldState&) {});
    auto state = state_;
    world.answer<tr::userGamblingBundles::Request, tr::userGamblingBundles::Response>(
        8005, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response = state->bundles;
        });
    world.answer<tr::userGamblingTransaction::Request, tr::userGamblingTransaction::Response>(
        8006, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response = state->transaction;
        });
}

void BettingServices::setBundles(const tr::userGamblingBundles::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->bundles = reply;
}

void BettingServices::setTransaction(const tr::userGamblingTransaction::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->transaction = reply;
}

}  // namespace testserver
