/*
 * Serves two calls from one record behind a mutex: the counters go out as they were set, and the
 * verdicts are worked out per request from the ids the client sent. The constructor registers both
 * handlers, and the setters replace whole fields of the record, so a change shows in the next
 * reply. Neither handler touches the world's own state.
 */
#include "tools/testserver/AchievementServices.h"

#include <mutex>

#include "getAchievementParams_types.h"
#include "verifyAchievements_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct AchievementServices::State {
    std::mutex mutex;
    std::map<std::string, double> params;
    std::set<int16_t> reached;
    std::map<int16_t, bool> extraVerdicts;
    int8_t paramsResult = 0;
    int8_t verifyResult = 0;
};

AchievementServices::AchievementServices(GameWorld& world) : state_(std::make_shared<State>()) {
    // The handlers capture this copy of the pointer and not the object, so the record lives as
    // long as they do.
    std::shared_ptr<State> state = state_;
    world.answer<tr::getAchievementParams::Request, tr::getAchievementParams::Response>(
        1001, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Result(state->paramsResult);
            response.__set_AchievementParams(state->params);
        });
    world.answer<tr::verifyAchievements::Request, tr::verifyAchievements::Response>(
        1000, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The extra verdicts go in first, so a requested id overrides them. With extra {7:
            // true} and 7 not reached, a request for 7 gets false, while a request for 3 still
            // carries 7 as true.
            std::map<int16_t, bool> verdicts = state->extraVerdicts;
            for (int16_t id : request.AchievementIDList)
                verdicts[id] = state->reached.count(id) != 0;
            response.__set_Result(state->verifyResult);
            response.__set_AchievementVerifyResult(verdicts);
        });
}

void AchievementServices::setParams(const std::map<std::string, double>& params) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->params = params;
}

void AchievementServices::setReached(const std::set<int16_t>& ids) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->reached = ids;
}

void AchievementServices::setExtraVerdicts(const std::map<int16_t, bool>& verdicts) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->extraVerdicts = verdicts;
}

void AchievementServices::setParamsResult(int8_t result) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->paramsResult = result;
}

void AchievementServices::setVerifyResult(int8_t result) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->verifyResult = result;
}

}  // namespace testserver
