/*
 * Replays one stored reply per ladder service. A single template registers the handlers, each
 * bound to a field of the shared state by a member pointer, and a macro generates the setters that
 * overwrite those fields. Requests are ignored, so a reply stays the same until its setter runs
 * again. Adding a service takes a field, a registration and a setter.
 */
#include "tools/testserver/LadderServices.h"

#include <mutex>

namespace testserver {

namespace tr = kickvale::transport;

// Public in the class, because the free template below has to name it. A field never set answers
// as a default-constructed response.
struct LadderServices::State {
    std::mutex mutex;
    tr::getReputationOpList::Response opList;
    tr::receiveReputation::Response receive;
    tr::changeReputation::Response change;
    tr::getReputationHistory::Response history;
    tr::getRCHistory::Response rcHistory;
    tr::calcMatch::Response match;
};

namespace {

// Answers the service with the state's record of that member.
template <class Request, class Response>
void answerWith(GameWorld& world, int32_t serviceId,
                const std::shared_ptr<LadderServices::State>& state,
                Response LadderServices::State::*member) {
    // The handler keeps its own shared pointer and the member pointer, and copies the whole record
    // under the lock, so a setter running at the same time can't leave it half old and half new.
    world.answer<Request, Response>(serviceId,
                                    [state, member](const auto&, auto& response, WorldState&) {
                                        std::lock_guard<std::mutex> lock(state->mutex);
                                        response = (*state).*member;
                                    });
}

}  // namespace

LadderServices::LadderServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // Only the request type is spelled out; the response type is deduced from the field passed
    // last.
    answerWith<tr::getReputationOpList::Request>(world, 1400, state_, &State::opList);
    answerWith<tr::receiveReputation::Request>(world, 1401, state_, &State::receive);
    answerWith<tr::changeReputation::Request>(world, 1403, state_, &State::change);
    answerWith<tr::getReputationHistory::Request>(world, 1404, state_, &State::history);
    answerWith<tr::getRCHistory::Request>(world, 1405, state_, &State::rcHistory);
    answerWith<tr::calcMatch::Request>(world, 200, state_, &State::match);
}

// The name, field and type must belong together, since the reply is assigned straight to the
// field.
#define KV_LADDER_SETTER(name, member, Type)             \
    void LadderServices::name(const Type& reply) {       \
        std::lock_guard<std::mutex> lock(state_->mutex); \
        state_->member = reply;                          \
    }
KV_LADDER_SETTER(setOpList, opList, tr::getReputationOpList::Response)
KV_LADDER_SETTER(setReceive, receive, tr::receiveReputation::Response)
KV_LADDER_SETTER(setChange, change, tr::changeReputation::Response)
KV_LADDER_SETTER(setHistory, history, tr::getReputationHistory::Response)
KV_LADDER_SETTER(setRCHistory, rcHistory, tr::getRCHistory::Response)
KV_LADDER_SETTER(setMatch, match, tr::calcMatch::Response)
#undef KV_LADDER_SETTER

}  // namespace testserver
