/*
 * Answers a set of friend and invitation calls with canned replies, without looking at the request
 * or the world. Each service id is tied to one member of a shared State; a setter overwrites that
 * member and the answer copies it out, both under the State's mutex. The constructor ties ids to
 * members, and a macro writes the setters.
 */
#include "tools/testserver/FriendServices.h"

#include <mutex>

namespace testserver {

namespace tr = kickvale::transport;

// One reply for each service, default-constructed until its setter is called. The answers keep
// this alive through their own shared pointers. A new call needs a member here, a line in the
// constructor and a setter that is also declared in the header.
struct FriendServices::State {
    std::mutex mutex;
    tr::searchFriends::Response search;
    tr::requestFriend::Response request;
    tr::responceFriend::Response responce;
    tr::getFriendRequests::Response requests;
    tr::callHelp::Response callHelp;
    tr::callHelp::Response remainTime;
    tr::getBoosters::Response boosters;
    tr::buySlot::Response buySlot;
    tr::getFriendsCallingHelp::Response callingHelp;
    tr::boostFriend::Response boost;
    tr::deleteFriend::Response remove;
    tr::recommendFriends::Response recommended;
    tr::queryInvitationStatus::Response status;
    tr::inputInvitationCode::Response inputCode;
    tr::claimInvitationRewards::Response claim;
};

namespace {

// Answers the service with the state's record of that member.
template <class Request, class Response>
void answerWith(GameWorld& world, int32_t serviceId,
                const std::shared_ptr<FriendServices::State>& state,
                Response FriendServices::State::*member) {
    // The lambda copies the shared pointer and the member pointer, not the reply, so a reply set
    // later is still picked up. One lambda body thus serves any response type.
    world.answer<Request, Response>(serviceId,
                                    [state, member](const auto&, auto& response, WorldState&) {
                                        std::lock_guard<std::mutex> lock(state->mutex);
                                        // Replaces the whole response, so nothing already set in
                                        // it survives.
                                        response = (*state).*member;
                                    });
}

}  // namespace

FriendServices::FriendServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // Only the request type is spelled out; the response type is deduced from the member pointer,
    // so an id cannot be tied to a member of another type than its answer.
    answerWith<tr::searchFriends::Request>(world, 300, state_, &State::search);
    answerWith<tr::requestFriend::Request>(world, 301, state_, &State::request);
    answerWith<tr::responceFriend::Request>(world, 302, state_, &State::responce);
    answerWith<tr::getFriendRequests::Request>(world, 303, state_, &State::requests);
    answerWith<tr::callHelp::Request>(world, 305, state_, &State::callHelp);
    // Uses the same request and response types as 305 but its own member. The compiler would not
    // notice if the two members were swapped, so keep them apart with care.
    answerWith<tr::callHelp::Request>(world, 306, state_, &State::remainTime);
    answerWith<tr::getBoosters::Request>(world, 307, state_, &State::boosters);
    answerWith<tr::buySlot::Request>(world, 308, state_, &State::buySlot);
    answerWith<tr::getFriendsCallingHelp::Request>(world, 309, state_, &State::callingHelp);
    answerWith<tr::boostFriend::Request>(world, 310, state_, &State::boost);
    answerWith<tr::deleteFriend::Request>(world, 311, state_, &State::remove);
    answerWith<tr::recommendFriends::Request>(world, 9000, state_, &State::recommended);
    answerWith<tr::queryInvitationStatus::Request>(world, 20000, state_, &State::status);
    answerWith<tr::inputInvitationCode::Request>(world, 20001, state_, &State::inputCode);
    answerWith<tr::claimInvitationRewards::Request>(world, 20002, state_, &State::claim);
}

// Each expansion defines one setter that copies the reply in under the lock, so an answer running
// at the same time sees either the old reply or the new one, not a mix.
#define KV_FRIEND_SETTER(name, member, Type)             \
    void FriendServices::name(const Type& reply) {       \
        std::lock_guard<std::mutex> lock(state_->mutex); \
        state_->member = reply;                          \
    }
// The type in each line must match the declaration in the header, or the definition will not
// compile.
KV_FRIEND_SETTER(setSearch, search, tr::searchFriends::Response)
KV_FRIEND_SETTER(setRequest, request, tr::requestFriend::Response)
KV_FRIEND_SETTER(setResponce, responce, tr::responceFriend::Response)
KV_FRIEND_SETTER(setRequests, requests, tr::getFriendRequests::Response)
KV_FRIEND_SETTER(setCallHelp, callHelp, tr::callHelp::Response)
KV_FRIEND_SETTER(setRemainTime, remainTime, tr::callHelp::Response)
KV_FRIEND_SETTER(setBoosters, boosters, tr::getBoosters::Response)
KV_FRIEND_SETTER(setBuySlot, buySlot, tr::buySlot::Response)
KV_FRIEND_SETTER(setCallingHelp, callingHelp, tr::getFriendsCallingHelp::Response)
KV_FRIEND_SETTER(setBoost, boost, tr::boostFriend::Response)
KV_FRIEND_SETTER(setDelete, remove, tr::deleteFriend::Response)
KV_FRIEND_SETTER(setRecommended, recommended, tr::recommendFriends::Response)
KV_FRIEND_SETTER(setStatus, status, tr::queryInvitationStatus::Response)
KV_FRIEND_SETTER(setInputCode, inputCode, tr::inputInvitationCode::Response)
KV_FRIEND_SETTER(setClaim, claim, tr::claimInvitationRewards::Response)
#undef KV_FRIEND_SETTER

}  // namespace testserver
