/*
 * Answers the month-card, quest and vote calls from lists that the setters fill. The handlers
 * change those lists in place, so a claim or vote shows in the next status answer and in the
 * getters. Rewards from claims and votes go through grant, which credits the world's user. One
 * mutex in the shared State block covers all of this, and the getters return copies taken under
 * it.
 */
#include "tools/testserver/TaskServices.h"

#include <algorithm>
#include <mutex>

#include "claimPaymentPlanRewards_types.h"
#include "getShowGirlList_types.h"
#include "getVoteGirlInfo_types.h"
#include "voteGirl_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int8_t kNothingToClaim = 1;
// This and kSigned are states of a day in a plan's OfferStatus; the three constants after them are
// quest states.
constexpr int8_t kToday = 1;
constexpr int8_t kSigned = 2;
constexpr int8_t kNew = 1;
constexpr int8_t kCollectable = 3;
constexpr int8_t kClaimed = 2;

// Credits the two currencies only; anything else in the rewards reaches the client through the
// reply but does not change the user.
void grant(ks::Userbase& user, const ks::structRewards& rewards) {
    user.__set_SoftMoney(user.SoftMoney + rewards.SoftMoney);
    user.__set_HardMoney(user.HardMoney + rewards.HardMoney);
}

}  // namespace

struct TaskServices::State {
    mutable std::mutex mutex;
    std::vector<tr::queryPaymentPlanStatus::PaymentPlanStatus> monthCards;
    ks::structRewards dayReward;
    ks::structRewards specialReward;
    std::vector<tr::userQuest::structQuest> quests;
    std::vector<kickvale::ShowGirl::ShowGirl> girls;
    VoteState vote;
    ks::structRewards voteReward;
};

TaskServices::TaskServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::queryPaymentPlanStatus::Request, tr::queryPaymentPlanStatus::Response>(
        21000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_StatusList(state->monthCards);
        });
    world.answer<tr::claimPaymentPlanRewards::Request, tr::claimPaymentPlanRewards::Response>(
        21001, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The first plan of the requested type is taken. The iterator points into the shared
            // list, so the changes below last beyond this call.
            auto plan = std::find_if(state->monthCards.begin(), state->monthCards.end(),
                                     [&](const auto& p) { return p.Type == request.Type; });
            if (plan == state->monthCards.end()) {
                response.__set_Result(kNothingToClaim);
                return;
            }
            if (request.SpecialOffer) {
                if (!plan->SpecialOfferAvailable) {
                    response.__set_Result(kNothingToClaim);
                    return;
                }
                // Cleared on the claim, so a second special claim on this plan is refused until
                // setMonthCards offers it again.
                plan->__set_SpecialOfferAvailable(false);
                response.__set_Rewards(state->specialReward);
            } else {
                // Days are claimed in list order: states 2, 1, 1 become 2, 2, 1, and the next
                // claim takes the third day.
                auto day = std::find(plan->OfferStatus.begin(), plan->OfferStatus.end(), kToday);
                if (day == plan->OfferStatus.end()) {
                    response.__set_Result(kNothingToClaim);
                    return;
                }
                *day = kSigned;
                response.__set_Rewards(state->dayReward);
            }
            // Reads the rewards back from the reply, so the user is credited with just what the
            // client is told. Refused claims have returned before this.
            grant(s.user, response.Rewards);
        });
    world.answer<tr::userQuest::Request, tr::userQuest::Response>(
        24000, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // One request may both claim and view. The claim runs first, and the list sent at the
            // end shows the effect of both.
            if (request.ClaimQuestReward.IsDefined) {
                for (auto& quest : state->quests) {
                    // The status test makes a claim work once: after it the quest is at 2, so
                    // repeating the request pays nothing.
                    if (quest.QuestId != request.ClaimQuestReward.Value ||
                        quest.Status != kCollectable)
                        continue;
                    quest.__set_Status(kClaimed);
                    ks::structRewards rewards;
                    rewards.__set_SoftMoney(quest.RewardBrief.SoftMoney);
                    rewards.__set_HardMoney(quest.RewardBrief.HardMoney);
                    grant(s.user, rewards);
                    response.__set_Rewards(rewards);
                    // Set only when a quest was claimed; otherwise this handler leaves both reward
                    // fields of the reply untouched.
                    response.__set_RewardsSet(true);
                }
            }
            if (request.ViewQuestsOfType.IsDefined) {
                for (auto& quest : state->quests) {
                    // Only new quests lose their mark; collectable and claimed ones keep their
                    // state when viewed.
                    if (quest.Type == request.ViewQuestsOfType.Value && quest.Status == kNew)
                        quest.__set_Status(0);
                }
            }
            response.__set_Quests(state->quests);
        });
    world.answer<tr::getShowGirlList::Request, tr::getShowGirlList::Response>(
        40000, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_ShowGirls(state->girls);
        });
    world.answer<tr::getVoteGirlInfo::Request, tr::getVoteGirlInfo::Response>(
        40001, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_CrtVoteCount(state->vote.crtVoteCount);
            response.__set_VoteCountLimit(state->vote.voteCountLimit);
            response.__set_VoteCosts(state->vote.voteCosts);
            response.__set_VoteRule(state->vote.voteRule);
        });
    world.answer<tr::voteGirl::Request, tr::voteGirl::Response>(
        40002, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            VoteState& vote = state->vote;
            // Votes left under the limit are free, the rest are paid. With a limit of 5, 3 already
            // cast and 4 requested, 2 are free and 2 are paid, so a price of 10 takes 20 diamonds.
            // The clamp keeps a count beyond the limit from giving negative free votes.
            const int free = std::max(vote.voteCountLimit - vote.crtVoteCount, 0);
            const int paid = std::max(request.VoteCount - free, 0);
            // Every paid vote of a request costs the first listed price; with no prices listed,
            // paid votes cost nothing.
            const int price = vote.voteCosts.empty() ? 0 : vote.voteCosts.front();
            s.user.__set_HardMoney(s.user.HardMoney - paid * price);
            // Must follow the free-vote calculation, which needs the count from before this
            // request. Free and paid votes both count.
            vote.crtVoteCount = static_cast<int16_t>(vote.crtVoteCount + request.VoteCount);
            for (auto& girl : state->girls) {
                if (girl.Id == request.GirlId) girl.__set_Vote(girl.Vote + request.VoteCount);
            }
            // Granted once per request, not once per vote.
            grant(s.user, state->voteReward);
            response.__set_Reward(state->voteReward);
        });
}

void TaskServices::setMonthCards(
    const std::vector<tr::queryPaymentPlanStatus::PaymentPlanStatus>& plans,
    const ks::structRewards& dayReward, const ks::structRewards& specialReward) {
    // One lock covers the plans and both rewards, so a claim cannot meet new plans with old
    // rewards.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->monthCards = plans;
    state_->dayReward = dayReward;
    state_->specialReward = specialReward;
}

std::vector<tr::queryPaymentPlanStatus::PaymentPlanStatus> TaskServices::monthCards() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->monthCards;
}

void TaskServices::setQuests(const std::vector<tr::userQuest::structQuest>& quests) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->quests = quests;
}

std::vector<tr::userQuest::structQuest> TaskServices::quests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->quests;
}

void TaskServices::setGirls(const std::vector<kickvale::ShowGirl::ShowGirl>& girls) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->girls = girls;
}

void TaskServices::setVoteState(const VoteState& vote, const ks::structRewards& voteReward) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The stored count is replaced too, so the free votes start again from the count given here.
    state_->vote = vote;
    state_->voteReward = voteReward;
}

TaskServices::VoteState TaskServices::voteState() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->vote;
}

}  // namespace testserver
