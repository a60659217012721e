/*
 * Answers the campaign calls in three ways: the opponent is looked up by stage id, other replies
 * are copied from a stored value, and three calls leave the response as it came. Setters and
 * handlers share one record under a mutex, and the handlers own it jointly with the object. The
 * handlers do not use the world's state, so attempts, rewards and sweeps are not booked there. A
 * test sets up the stages it needs before the client asks for them.
 */
#include "tools/testserver/CampaignServices.h"

#include <mutex>

#include "getClubTeam_types.h"
#include "receiveChapterHardMoney_types.h"
#include "receiveChapterReward_types.h"
#include "refreshClubCount_types.h"
#include "refreshWipeOutCount_types.h"

namespace testserver {

namespace tr = kickvale::transport;

struct CampaignServices::State {
    mutable std::mutex mutex;
    TimeRules timeRules;
    // setStage fills this by position, so the order of the fields must stay team, club, drops.
    struct Stage {
        kickvale::structs::Userteam team;
        kickvale::structs::ClubBase club;
        std::vector<kickvale::structs::Goods> drops;
    };
    std::map<int32_t, Stage> stages;
    tr::calcMatch::Response match;
    kickvale::structs::structRewards chest;
    tr::wipeOut::Response wipeOut;
};

CampaignServices::CampaignServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getChapterTimeRules::Request, tr::getChapterTimeRules::Response>(
        31, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_ChapterTimeRules(state->timeRules);
        });
    world.answer<tr::getClubTeam::Request, tr::getClubTeam::Response>(
        41, [state](const auto& request, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // find() keeps a request for an unknown id from adding an empty stage, which
            // operator[] would do.
            auto stage = state->stages.find(request.ClubId);
            if (stage == state->stages.end()) {
                response.__set_Result(1);
                response.__set_Message("no such stage");
                return;
            }
            response.__set_UserTeam(stage->second.team);
            response.__set_ClubBase(stage->second.club);
            response.__set_DropOut(stage->second.drops);
        });
    world.answer<tr::calcMatch::Request, tr::calcMatch::Response>(
        200, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The whole response is replaced, including its result fields, so a stored reply can
            // also stand for a failure.
            response = state->match;
        });
    // The request is ignored and the response stays as it was handed in; the same holds for 96 and
    // 220.
    world.answer<tr::receiveChapterHardMoney::Request, tr::receiveChapterHardMoney::Response>(
        1305, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::receiveChapterReward::Request, tr::receiveChapterReward::Response>(
        1303, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Just the rewards are filled in; the remaining fields of the response stay as they
            // were handed in.
            response.__set_Rewards(state->chest);
        });
    world.answer<tr::refreshClubCount::Request, tr::refreshClubCount::Response>(
        96, [](const auto&, auto&, WorldState&) {});
    world.answer<tr::wipeOut::Request, tr::wipeOut::Response>(
        210, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response = state->wipeOut;
        });
    world.answer<tr::refreshWipeOutCount::Request, tr::refreshWipeOutCount::Response>(
        220, [](const auto&, auto&, WorldState&) {});
}

void CampaignServices::setWipeOutReply(const tr::wipeOut::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->wipeOut = reply;
}

void CampaignServices::setStage(int32_t stageId, const kickvale::structs::Userteam& team,
                                const kickvale::structs::ClubBase& club,
                                const std::vector<kickvale::structs::Goods>& drops) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Setting a stage id again replaces the team, club and drops together, with nothing left of
    // the earlier entry.
    state_->stages[stageId] = State::Stage{team, club, drops};
}

void CampaignServices::setChestRewards(const kickvale::structs::structRewards& rewards) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->chest = rewards;
}

void CampaignServices::setMatchReply(const tr::calcMatch::Response& reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->match = reply;
}

void CampaignServices::setTimeRules(const TimeRules& rules) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->timeRules = rules;
}

}  // namespace testserver
