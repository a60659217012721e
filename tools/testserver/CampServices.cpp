/*
 * Six calls share one pattern: a handler copies a stored reply out of a common record, and a
 * setter puts a new one in. The template makes the handlers and the macro makes the setters, both
 * under the record's mutex. The requests are not looked at, so the same reply goes out until it is
 * replaced.
 */
#include "tools/testserver/CampServices.h"

#include <mutex>

namespace testserver {

namespace tr = kickvale::transport;

struct CampServices::State {
    std::mutex mutex;
    tr::getCampInfos::Response campInfos;
    tr::userCamp::Response userCamp;
    tr::getCampLeaderBoard::Response leaderboard;
    tr::getCampRewardsCount::Response rewardsCount;
    tr::receiveCampRewards::Response receiveRewards;
    tr::calcMatch::Response match;
};

namespace {

// Answers the service with the state's record of that member.
template <class Request, class Response>
void answerWith(GameWorld& world, int32_t serviceId,
                const std::shared_ptr<CampServices::State>& state,
                Response CampServices::State::*member) {
    // The member pointer picks the field when the call comes in, not at registration, so later
    // setter calls are seen. Response is deduced from that pointer, which is why callers name just
    // the request type.
    world.answer<Request, Response>(serviceId,
                                    [state, member](const auto&, auto& response, WorldState&) {
                                        std::lock_guard<std::mutex> lock(state->mutex);
                                        response = (*state).*member;
                                    });
}

}  // namespace

CampServices::CampServices(GameWorld& world) : state_(std::make_shared<State>()) {
    answerWith<tr::getCampInfos::Request>(world, 22000, state_, &State::campInfos);
    answerWith<tr::userCamp::Request>(world, 22001, state_, &State::userCamp);
    // The client asks for the leaderboard with the camp request.
    answerWith<tr::userCamp::Request>(world, 22002, state_, &State::leaderboard);
    answerWith<tr::getCampRewardsCount::Request>(world, 22003, state_, &State::rewardsCount);
    answerWith<tr::receiveCampRewards::Request>(world, 22004, state_, &State::receiveRewards);
    // CampaignServices registers 200 as well, from its own record, so setMatch does not change
    // what its handler answers.
    answerWith<tr::calcMatch::Request>(world, 200, state_, &State::match);
}

// The type is written out for each setter and must match the field in State, or the assignment
// does not compile.
#define KV_CAMP_SETTER(name, member, Type)               \
    void CampServices::name(const Type& reply) {         \
        std::lock_guard<std::mutex> lock(state_->mutex); \
        state_->member = reply;                          \
    }
KV_CAMP_SETTER(setCampInfos, campInfos, tr::getCampInfos::Response)
KV_CAMP_SETTER(setUserCamp, userCamp, tr::userCamp::Response)
KV_CAMP_SETTER(setLeaderboard, leaderboard, tr::getCampLeaderBoard::Response)
KV_CAMP_SETTER(setRewardsCount, rewardsCount, tr::getCampRewardsCount::Response)
KV_CAMP_SETTER(setReceiveRewards, receiveRewards, tr::receiveCampRewards::Response)
KV_CAMP_SETTER(setMatch, match, tr::calcMatch::Response)
#undef KV_CAMP_SETTER

}  // namespace testserver
