#include "tools/testserver/CampaignServices.h"

#include <mutex>

namespace testserver {

namespace tr = kickvale::transport;

struct CampaignServices::State {
    mutable std::mutex mutex;
    TimeRules timeRules;
};

CampaignServices::CampaignServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getChapterTimeRules::Request, tr::getChapterTimeRules::Response>(
        31, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_ChapterTimeRules(state->timeRules);
        });
}

void CampaignServices::setTimeRules(const TimeRules& rules) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->timeRules = rules;
}

}  // namespace testserver
