/*
 * Registers a handler in the game world for ten service ids. Nine of them copy out a whole stored
 * reply, while 501 builds its answer from the world's cup phases plus one stored flag. Setters and
 * handlers meet only in the shared State, under its mutex, so a reply may be replaced at any time
 * after construction and later calls see the new one. Until its setter runs, a service answers
 * with a default-constructed response.
 */
#include "tools/testserver/CupServices.h"

#include <mutex>

#include "getChampionshipStateTime_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

struct CupServices::State {
    std::mutex mutex;
    tr::getChampionshipVsMap::Response vsMap;
    tr::getChampionshipSchedule::Response schedule;
    tr::getChampionshipMatchLog::Response matchLog;
    tr::getChampionshipHistory::Response history;
    tr::getChampionTeamFormation::Response teamFormation;
    tr::signUpChampion::Response signUp;
    tr::signOutChampion::Response signOut;
    tr::getChampionshipResults::Response results;
    tr::voteGuildLeague::Response vote;
    // Kept as a lone flag because 501 has no stored response to carry it.
    bool successSignUp = true;
};

namespace {

// Answers the service with the state's record of that member.
template <class Request, class Response>
void answerWith(GameWorld& world, int32_t serviceId,
                const std::shared_ptr<CupServices::State>& state,
                Response CupServices::State::*member) {
    // Captures the shared pointer by value, so the handler keeps State alive by itself. The member
    // pointer is resolved on each call: with &State::vsMap, a call to 502 reads whatever setVsMap
    // stored last.
    world.answer<Request, Response>(serviceId,
                                    [state, member](const auto&, auto& response, WorldState&) {
                                        std::lock_guard<std::mutex> lock(state->mutex);
                                        response = (*state).*member;
                                    });
}

}  // namespace

CupServices::CupServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // Response is deduced from the member pointer; the id, request type and member on a line must
    // belong together.
    answerWith<tr::getChampionshipVsMap::Request>(world, 502, state_, &State::vsMap);
    answerWith<tr::getChampionshipSchedule::Request>(world, 503, state_, &State::schedule);
    answerWith<tr::getChampionshipMatchLog::Request>(world, 504, state_, &State::matchLog);
    answerWith<tr::getChampionshipHistory::Request>(world, 505, state_, &State::history);
    answerWith<tr::getChampionTeamFormation::Request>(world, 506, state_, &State::teamFormation);
    answerWith<tr::signUpChampion::Request>(world, 700, state_, &State::signUp);
    answerWith<tr::signOutChampion::Request>(world, 701, state_, &State::signOut);
    answerWith<tr::getChampionshipResults::Request>(world, 702, state_, &State::results);
    answerWith<tr::voteGuildLeague::Request>(world, 809, state_, &State::vote);
    // A local copy for the lambda to capture; naming state_ there would capture this, which may be
    // gone when the handler runs.
    std::shared_ptr<State> state = state_;
    world.answer<tr::getChampionshipStateTime::Request, tr::getChampionshipStateTime::Response>(
        501, [state](const auto& request, auto& response, WorldState& w) {
            {
                // Set before the lookup, so the answer for an unknown cup carries the flag too.
                // The lock ends with this block and does not cover the world's state read below.
                std::lock_guard<std::mutex> lock(state->mutex);
                response.__set_SuccessSignUp(state->successSignUp);
            }
            // A cup the world does not run is an invalid one.
            auto it = w.cupPhases.find(request.ChampionshipInstanceId);
            if (it == w.cupPhases.end()) {
                // The three times are not set on this path.
                response.__set_CurrentState(ks::Chshp_State::CHSHPS_INVALID);
                return;
            }
            response.__set_CurrentState(it->second.state);
            response.__set_StartTime(it->second.startTime);
            response.__set_EndTime(it->second.endTime);
            response.__set_ServerTime(it->second.serverTime);
        });
}

// setVsMap, for example, becomes a locked assignment of the whole reply to state_->vsMap, with no
// merging of fields.
#define KV_CUP_SETTER(name, member, Type)                \
    void CupServices::name(const Type& reply) {          \
        std::lock_guard<std::mutex> lock(state_->mutex); \
        state_->member = reply;                          \
    }
KV_CUP_SETTER(setVsMap, vsMap, tr::getChampionshipVsMap::Response)
KV_CUP_SETTER(setSchedule, schedule, tr::getChampionshipSchedule::Response)
KV_CUP_SETTER(setMatchLog, matchLog, tr::getChampionshipMatchLog::Response)
KV_CUP_SETTER(setHistory, history, tr::getChampionshipHistory::Response)
KV_CUP_SETTER(setTeamFormation, teamFormation, tr::getChampionTeamFormation::Response)
KV_CUP_SETTER(setSignUp, signUp, tr::signUpChampion::Response)
KV_CUP_SETTER(setSignOut, signOut, tr::signOutChampion::Response)
KV_CUP_SETTER(setResults, results, tr::getChampionshipResults::Response)
KV_CUP_SETTER(setVote, vote, tr::voteGuildLeague::Response)
#undef KV_CUP_SETTER

void CupServices::setSuccessSignUp(bool success) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->successSignUp = success;
}

}  // namespace testserver
