/*
 * Builds one row per level gift out of GlobalData and claims a gift when its row is pressed. The
 * task id ties the steps together: initBonusList gives it to the row as GUID, onGetBonus reads it
 * from the pressed row and sends it along under kExid, and onClaimReply takes it back from the
 * record to find both gift and row.
 */
#include "screens/shop/MenuLevelBonus.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "receiveTaskRewards_types.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int kTitleText = 889;
constexpr int kLevelText = 280;
constexpr int kTooLowText = 279;

}  // namespace

MenuLevelBonus::MenuLevelBonus() : MenuRewardList(kTitleText, rewardlist::kReceiveTaskRewards) {}

void MenuLevelBonus::initBonusList() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int userLevel = data->getUserbase().Level;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int open = -1;
    for (const auto& entry : data->getGifts()) {
        const int32_t task = entry.first;
        // The held gifts can include other tasks; ids 267 to 286, both ends included, get a row
        // here.
        if (task < kFirstTask || task > kLastTask) continue;
        const int needed = entry.second.RewardIndex;
        // CanReceive wins over the level. Without it, a reached level means the gift was already
        // taken: at level 12, a gift for level 10 shows as received and one for level 15 as
        // disabled.
        const char* state = entry.second.CanReceive ? rewardlist::kEnable
                            : userLevel >= needed   ? rewardlist::kReceived
                                                    : rewardlist::kDisable;
        // Remembers the first row not yet received, whether claimable or still locked, as the
        // place to scroll to.
        if (open < 0 && state != rewardlist::kReceived) open = task;
        rows.push_back(rewardlist::makeRow(rewardlist::kRowFile, task, state,
                                           rewardlist::text(kLevelText, needed), firstBrief(task)));
    }
    QuorvelLib::ZelkList* bonus = list();
    rewardlist::fill(bonus, this, rows, false);
    if (bonus == nullptr) return;
    if (open >= 0) {
        bonus->gotoToItem(open);
    } else {
        bonus->goBottom();
    }
}

void MenuLevelBonus::onGetBonus(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    const int32_t task = row->getGUID();
    GlobalData* data = GlobalData::sharedGlobalData();
    auto info = data->getGifts().find(task);
    if (info == data->getGifts().end()) return;
    // Answered without a request: at level 9, a gift for level 10 only brings up the message
    // naming level 10.
    if (data->getUserbase().Level < info->second.RewardIndex) {
        showAutoReleseMsgBox(rewardlist::text(kTooLowText, info->second.RewardIndex),
                             RiseUpMsgText);
        return;
    }
    tr::receiveTaskRewards::Request request;
    fillEnvelope(request);
    request.__set_TaskId(task);
    Params extras;
    extras[kExid] = std::to_string(task);
    sendStandardCall(rewardlist::kReceiveTaskRewards, request, &extras);
}

void MenuLevelBonus::onClaimReply(HttpResponce* record) {
    tr::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    data->insertRewardsToUserBase(reply.Rewards);
    const int32_t task = std::atoi(record->getKeyValues()[kExid].c_str());
    auto info = data->getGifts().find(task);
    // initBonusList reads this flag, so without the change a rebuilt list would offer the gift
    // again.
    if (info != data->getGifts().end()) info->second.__set_CanReceive(false);
    rewardlist::setState(list(), task, rewardlist::kReceived, rewardlist::kRowFile);
    rewardlist::showRewards(reply.Rewards);
}

}  // namespace ferv
