/*
 * Answers raid calls of a game world with values kept in a mutex-guarded state. The setters
 * replace those values and the handlers only read them, so a call repeated without a setter in
 * between gets the same answer. The world's user is not touched.
 */
#include "tools/testserver/PvPServices.h"

#include <mutex>

#include "buyShield_types.h"
#include "getPvPCredit_types.h"

namespace testserver {

namespace tr = kickvale::transport;

// The defaults answer before any setter runs: credit 0, shield end 0 and a default-constructed
// opponent reply.
struct PvPServices::State {
    mutable std::mutex mutex;
    int32_t credit = 0;
    int32_t shieldEnd = 0;
    tr::searchOpponent::Response opponent;
};

PvPServices::PvPServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getPvPCredit::Request, tr::getPvPCredit::Response>(
        103, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_weeklyPvPCredit(state->credit);
        });
    world.answer<tr::buyShield::Request, tr::buyShield::Response>(
        102, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The purchase takes no diamonds and computes no time; a test that expects a later end
            // must set it first.
            response.__set_ShieldTime(state->shieldEnd);
        });
    world.answer<tr::searchOpponent::Request, tr::searchOpponent::Response>(
        100, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The whole record is assigned, so a result or message put in the stored reply reaches
            // the client too.
            response = state->opponent;
        });
}

void PvPServices::setWeeklyCredit(int32_t credit) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->credit = credit;
}

void PvPServices::setShieldEnd(int32_t end) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->shieldEnd = end;
}

}  // namespace testserver

namespace testserver {

void PvPServices::setOpponent(const tr::searchOpponent::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->opponent = reply;
}

}  // namespace testserver
