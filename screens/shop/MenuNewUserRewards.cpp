/*
 * Shows the rows of one day-by-day task and collects the day due. current_ is that day:
 * initRewardList builds the rows around it and scrolls to it, and onRewards marks it as collected.
 * A press goes out through onGetBonus, and its reply comes back through solveFinished to
 * onRewards; the row changes only there, once the server has agreed.
 */
#include "screens/shop/MenuNewUserRewards.h"

#include "core/base/MessageBox.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "receiveTaskRewards_types.h"
#include "screens/shop/MenuFragResult.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {
constexpr int kTitleText = 1440;
constexpr int kDayText = 1455;
}  // namespace

bool MenuNewUserRewards::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* title = getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle"))
        title->setString(rewardlist::text(kTitleText));
    initRewardList();
    return true;
}

void MenuNewUserRewards::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuNewUserRewards::onBack);
    registerMenuEventHandle("onGetBonus", &MenuNewUserRewards::onGetBonus);
}

QuorvelLib::ZelkList* MenuNewUserRewards::list() const {
    return getControlByName<QuorvelLib::ZelkList>("lstBonus");
}

void MenuNewUserRewards::initRewardList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows =
        rewardlist::dayRows(kTaskId, kDayText, current_);
    QuorvelLib::ZelkList* bonus = list();
    rewardlist::fill(bonus, this, rows, true);
    // Scrolls only after the fill, since the row has to be in the list first. With no rows there
    // is nothing to scroll to.
    if (bonus != nullptr && !rows.empty()) bonus->gotoToItem(current_);
}

// The pressed row is not looked at: the request names the task but no day, so a press on any row
// that triggers this handler claims the same thing.
void MenuNewUserRewards::onGetBonus(engine::Ref*) {
    tr::receiveTaskRewards::Request request;
    fillEnvelope(request);
    request.__set_TaskId(kTaskId);
    sendStandardCall(rewardlist::kReceiveTaskRewards, request);
}

void MenuNewUserRewards::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuNewUserRewards::solveFinished(HttpResponce* record) {
    // The claim's reply is taken here; replies to other services go on to the base.
    if (isReplyOf(record, rewardlist::kReceiveTaskRewards)) {
        onRewards(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuNewUserRewards::onRewards(HttpResponce* record) {
    tr::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal carries no rewards: the day stays due.
    if (rewardlist::refused(reply)) return;
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
    // current_ still names the day just claimed, so this marks the right row: with current_ at 3,
    // day 3 is passed.
    rewardlist::dayCollected(list(), kTaskId, current_);
    rewardlist::showRewards(reply.Rewards);
}

}  // namespace ferv
