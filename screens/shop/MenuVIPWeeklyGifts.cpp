/*
 * Builds the VIP gift rows out of the gift data in GlobalData and sends the claim for the row that
 * is pressed. A task's place in the range from kFirstTask to kLastTask gives its VIP level. The
 * task id ties the steps together: it is the row's id and the button's tag, and onGetBonus keeps
 * it in claimed_ so that onClaimReply knows which row the reply belongs to.
 */
#include "screens/shop/MenuVIPWeeklyGifts.h"

#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkList.h"
#include "receiveTaskRewards_types.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {

constexpr int kTitleText = 1439;
constexpr int kMissingText = 504;

}  // namespace

MenuVIPWeeklyGifts::MenuVIPWeeklyGifts()
    : MenuRewardList(kTitleText, rewardlist::kReceiveTaskRewards) {}

void MenuVIPWeeklyGifts::initGiftsList() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int vip = data->getUserbase().VIP;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int open = -1;
    for (const auto& entry : data->getGiftRewards()) {
        const int32_t task = entry.first;
        // The same map also holds the rewards of other tasks. Task 257 becomes level 1 and task
        // 266 level 10.
        if (task < kFirstTask || task > kLastTask) continue;
        auto info = data->getGifts().find(task);
        if (info == data->getGifts().end()) continue;
        const int level = task - (kFirstTask - 1);
        // The level test comes first, so a gift above the user's level is disabled even if
        // CanReceive is set.
        const char* state = vip < level               ? rewardlist::kDisable
                            : info->second.CanReceive ? rewardlist::kEnable
                                                      : rewardlist::kReceived;
        // This compares pointers, which works because state is copied from these same constants.
        if (open < 0 && state != rewardlist::kReceived) open = task;
        auto row = rewardlist::makeRow(rewardlist::kVipRowFile, task, state, "", firstBrief(task));
        row->setCategory(level);
        row->append("vip.Animation", std::to_string(level).c_str());
        row->append("btnGetBonus.Tag", static_cast<int>(task));
        rows.push_back(row);
    }
    QuorvelLib::ZelkList* bonus = list();
    // fill accepts a null list, but the scrolling below does not.
    rewardlist::fill(bonus, this, rows, false);
    if (bonus == nullptr) return;
    if (open >= 0) {
        bonus->gotoToItem(open);
    } else {
        bonus->goTop();
    }
}

void MenuVIPWeeklyGifts::onGetBonus(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    claimed_ = button->getTag();
    // The gift may have left the data since the rows were built; nothing is sent then.
    if (GlobalData::sharedGlobalData()->getGifts().count(claimed_) == 0) {
        claimed_ = -1;
        MessageBox::showOk("", rewardlist::text(kMissingText).c_str(), nullptr, nullptr, nullptr);
        return;
    }
    tr::receiveTaskRewards::Request request;
    fillEnvelope(request);
    request.__set_TaskId(claimed_);
    sendStandardCall(rewardlist::kReceiveTaskRewards, request);
}

void MenuVIPWeeklyGifts::onClaimReply(HttpResponce* record) {
    collectTaskRow(record, claimed_, rewardlist::kVipRowFile);
}

}  // namespace ferv
