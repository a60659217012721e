/*
 * Runs the part of a reward list that its subclasses share. onInit prepares the layout and title
 * and then lets the subclass fill the list through buildList, while solveFinished hands the reply
 * to the subclass's own claim call to onClaimReply. A subclass whose rows are tasks can pass that
 * reply to collectTaskRow.
 */
#include "screens/shop/MenuRewardList.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "receiveTaskRewards_types.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

bool MenuRewardList::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (auto* title = getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle"))
        title->setString(rewardlist::text(titleText_));
    // Comes after loadCCB because list() looks the control up in the loaded layout.
    buildList();
    return true;
}

void MenuRewardList::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuRewardList::onBack);
    registerMenuEventHandle("onGetBonus", &MenuRewardList::onGetBonus);
}

QuorvelLib::ZelkList* MenuRewardList::list() const {
    return getControlByName<QuorvelLib::ZelkList>("lstBonus");
}

void MenuRewardList::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuRewardList::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, claimCall_)) {
        onClaimReply(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

ks::structRewardBrief* MenuRewardList::firstBrief(int32_t task) {
    auto& all = GlobalData::sharedGlobalData()->getGiftRewards();
    auto it = all.find(task);
    if (it == all.end() || it->second.empty()) return nullptr;
    // Points into the shared gift rewards, so it must not be kept across a change to that task's
    // entry.
    return &it->second.front();
}

void MenuRewardList::collectTaskRow(HttpResponce* record, int32_t task, const char* rowFile) {
    tr::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    // Checked before the first write, so user base, row and task flag change together or not at
    // all.
    if (rewardlist::refused(reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    data->insertRewardsToUserBase(reply.Rewards);
    rewardlist::setState(list(), task, rewardlist::kReceived, rowFile);
    auto info = data->getGifts().find(task);
    // A task missing from the gifts has no flag to clear; its rewards are still added and shown.
    if (info != data->getGifts().end()) info->second.__set_CanReceive(false);
    rewardlist::showRewards(reply.Rewards);
}

}  // namespace ferv
