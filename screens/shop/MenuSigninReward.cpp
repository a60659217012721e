#include "screens/shop/MenuSigninReward.h"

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
constexpr int kTitleText = 1438;
constexpr int kDayText = 1455;
}  // namespace

bool MenuSigninReward::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* title = getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle"))
        title->setString(rewardlist::text(kTitleText));
    initRewardList();
    return true;
}

void MenuSigninReward::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuSigninReward::onBack);
    registerMenuEventHandle("onGetBonus", &MenuSigninReward::onGetBonus);
    registerControlEventHandle("onCardGoods", &MenuSigninReward::onCardGoods);
}

QuorvelLib::ZelkList* MenuSigninReward::list() const {
    return getControlByName<QuorvelLib::ZelkList>("lstBonus");
}

void MenuSigninReward::initRewardList() {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows =
        rewardlist::dayRows(kTaskId, kDayText, current_);
    QuorvelLib::ZelkList* bonus = list();
    rewardlist::fill(bonus, this, rows, false);
    if (bonus != nullptr && !rows.empty()) bonus->gotoToItem(current_);
}

void MenuSigninReward::onGetBonus(engine::Ref*) {
    tr::receiveTaskRewards::Request request;
    fillEnvelope(request);
    request.__set_TaskId(kTaskId);
    sendStandardCall(rewardlist::kReceiveTaskRewards, request);
}

// The reward items explain themselves; the press has no screen of its own.
void MenuSigninReward::onCardGoods(engine::Ref*, unsigned) {}

void MenuSigninReward::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuSigninReward::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, rewardlist::kReceiveTaskRewards)) {
        onRewards(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuSigninReward::onRewards(HttpResponce* record) {
    tr::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal carries no rewards: the day stays due.
    if (rewardlist::refused(reply)) return;
    GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
    rewardlist::dayCollected(list(), kTaskId, current_);
    rewardlist::showRewards(reply.Rewards);
}

}  // namespace ferv
