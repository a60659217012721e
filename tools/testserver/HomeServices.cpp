/*
 * Serves the home screen from values a test can change while the server runs. The setters write
 * into a shared state under its mutex, and the handlers read it under the same mutex, so a change
 * shows in the next reply. The user base is the exception: it comes from the world state, not from
 * here.
 */
#include "tools/testserver/HomeServices.h"

#include <mutex>

#include "getCampLeaderBoard_types.h"
#include "getCampRewardsCount_types.h"
#include "userCamp_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct HomeServices::State {
    mutable std::mutex mutex;
    tr::getUserVals::structUserVals values;
    int32_t campRewardCount = 0;
    // With no setMyCamp call, the camp reply carries result 1 and camp 0.
    int8_t campResult = 1;
    int32_t campId = 0;
};

HomeServices::HomeServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getUserVals::Request, tr::getUserVals::Response>(
        4000, [state](const auto&, auto& response, WorldState& w) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_UserVals(state->values);
            // Taken from the world at the time of the request, so a change to the user there shows
            // without another setUserValues.
            response.__set_UserBase(w.user);
        });
    world.answer<tr::getCampRewardsCount::Request, tr::getCampRewardsCount::Response>(
        22003, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_RewardCount(state->campRewardCount);
        });
    // The leaderboard is asked with the user's camp request.
    world.answer<tr::userCamp::Request, tr::getCampLeaderBoard::Response>(
        22002, [](const auto&, auto& response, WorldState&) { response.__set_MyPos(0); });
    // Has the same request type as 22002 above; the service id and the response type tell the two
    // apart.
    world.answer<tr::userCamp::Request, tr::userCamp::Response>(
        22001, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Result(state->campResult);
            response.__set_CampId(state->campId);
        });
}

void HomeServices::setUserValues(const tr::getUserVals::structUserVals& values) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->values = values;
}

void HomeServices::setCampRewardCount(int32_t count) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->campRewardCount = count;
}

// Result and camp id change under one lock, so a reply can't pair a new result with an old camp.
void HomeServices::setMyCamp(int8_t result, int32_t campId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->campResult = result;
    state_->campId = campId;
}

}  // namespace testserver
