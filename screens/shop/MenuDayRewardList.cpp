/*
 * Shows the days of one task as rows and collects the one that is due. initRewardList and
 * onClaimReply both hand current_ to the shared row helpers, so the list position and the
 * collected day refer to the same row.
 */
#include "screens/shop/MenuDayRewardList.h"

#include <vector>

#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkList.h"
#include "receiveTaskRewards_types.h"

namespace ferv {

namespace {
constexpr int kDayText = 1455;
}  // namespace

void MenuDayRewardList::initRewardList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows = rewardlist::dayRows(task_, kDayText, current_);
    QuorvelLib::ZelkList* bonus = list();
    rewardlist::fill(bonus, this, rows, allAtOnce_);
    if (bonus != nullptr && !rows.empty()) bonus->gotoToItem(current_);
}

void MenuDayRewardList::onGetBonus(engine::Ref*) {
    kickvale::transport::receiveTaskRewards::Request request;
    fillEnvelope(request);
    // The request names the task but no day, which is why the pressed button is ignored.
    request.__set_TaskId(task_);
    sendStandardCall(rewardlist::kReceiveTaskRewards, request);
}

void MenuDayRewardList::onClaimReply(HttpResponce* record) {
    kickvale::transport::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal carries no rewards: the day stays due.
    if (rewardlist::refused(reply)) return;
    // The rewards enter the client state before the result screen is asked for.
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
    rewardlist::dayCollected(list(), task_, current_);
    rewardlist::showRewards(reply.Rewards);
}

}  // namespace ferv
