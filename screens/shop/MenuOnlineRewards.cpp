/*
 * Lists the steps of the online rewards and keeps the current one counting down. Two values in
 * GlobalData drive it: OnlineRewardIndex names the current step and OnlineRewardCanRecieveTime the
 * server time at which it opens. initRewardList draws all rows once, and a tick each second then
 * updates the current row alone. After a claim reply the values are fetched again; onUserVals only
 * stores them, and the next tick picks up the new step from there.
 */
#include "screens/shop/MenuOnlineRewards.h"

#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "getUserVals_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveOnlineRewards_types.h"
#include "receiveTaskRewards_types.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int kTitleText = 1441;
constexpr int kRowText = 1445;
constexpr int kRefusedText = 311;
constexpr const char* kTick = "onlineRewardsTick";

}  // namespace

MenuOnlineRewards::MenuOnlineRewards() : MenuRewardList(kTitleText, kReceiveOnlineRewards) {}

// Rows before the current index are received, the current one is counting or claimable, and later
// ones are disabled with their full duration as text. With index 2 and four steps, rows 0 and 1
// are received, 2 is current and 3 is disabled.
void MenuOnlineRewards::initRewardList() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const tr::getUserVals::structUserVals& values = data->getUserValues();
    const int c = values.OnlineRewardIndex;
    // Widened before subtracting, so that the difference cannot overflow an int. A step opening at
    // 1000 has 60 seconds left at server time 940.
    const long long left =
        static_cast<long long>(values.OnlineRewardCanRecieveTime) - data->getCurServerTime();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    int n = 0;
    for (ks::structOnlineRewards& step : data->getGlobalVals().listOnlineRewards) {
        const char* state = rewardlist::kReceived;
        std::string timer;
        if (n == c) {
            if (left > 0) {
                state = rewardlist::kCountDown;
                timer = QuorvelLib::timeStamp2RemineTime(static_cast<int>(left));
            } else {
                state = rewardlist::kEnable;
            }
        } else if (n > c) {
            state = rewardlist::kDisable;
            timer = QuorvelLib::timeStamp2RemineTime(step.onlineDuration);
        }
        // The zero-based step number becomes the row's GUID, by which the tick finds it again; the
        // visible text counts from 1.
        auto row = rewardlist::makeRow(rewardlist::kTimedRowFile, n, state,
                                       rewardlist::text(kRowText, n + 1), &step.onlineRewardBrief);
        if (!timer.empty()) row->append("timer.String", timer.c_str());
        rows.push_back(row);
        ++n;
    }
    QuorvelLib::ZelkList* bonus = list();
    rewardlist::fill(bonus, this, rows, true);
    // An index past the last step means that all are received, so there is no current row to
    // scroll to.
    if (bonus != nullptr && c < n) bonus->gotoToItem(c);
}

void MenuOnlineRewards::onEnterExt() {
    MenuCommon::onEnterExt();
    // The callback holds this screen's pointer, so onExitExt removes it under the same key when
    // the screen is left.
    schedule([this](float dt) { scheduleUpdatePreSecond(dt); }, kTick, 1.f);
}

void MenuOnlineRewards::onExitExt() {
    unschedule(kTick);
    MenuCommon::onExitExt();
}

// Reads index and time anew on each call, which is how a step fetched after a claim starts
// counting without a rebuilt list.
void MenuOnlineRewards::scheduleUpdatePreSecond(float) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const tr::getUserVals::structUserVals& values = data->getUserValues();
    const int t = values.OnlineRewardCanRecieveTime;
    const int c = values.OnlineRewardIndex;
    QuorvelLib::ZelkList* bonus = list();
    QuorvelLib::ZelkItemData* row = bonus != nullptr ? bonus->getItemDataByGuid(c) : nullptr;
    // Nothing to count without an opening time or without a row for the index, as after the last
    // step.
    if (t <= 0 || row == nullptr) return;
    const long long left = static_cast<long long>(t) - data->getCurServerTime();
    const bool counting = rewardlist::stateOf(bonus, c) == rewardlist::kCountDown;
    if (left < 1) {
        // Only a counting row turns claimable. A step just claimed still has its old, expired time
        // until new values arrive, and without this test the next tick would offer it again.
        if (counting)
            rewardlist::setState(bonus, c, rewardlist::kEnable, rewardlist::kTimedRowFile);
        return;
    }
    const std::string timer = QuorvelLib::timeStamp2RemineTime(static_cast<int>(left));
    // The row keeps the text, so a row scrolled back in shows the right time.
    row->append("timer.String", timer.c_str());
    // The row was not counting yet, as when the index has just moved on to a disabled step. The
    // text is stored before the state changes, so the row already has its time.
    if (!counting) {
        rewardlist::setState(bonus, c, rewardlist::kCountDown, rewardlist::kTimedRowFile);
        return;
    }
    // A row may have no cell linked to it at the moment; the stored text is then enough.
    if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
        if (auto* label = cell->getControlByName<engine::LabelTTF>("timer"))
            label->setString(timer);
    }
}

void MenuOnlineRewards::onGetBonus(engine::Ref*) {
    tr::receiveOnlineRewards::Request request;
    fillEnvelope(request);
    sendStandardCall(kReceiveOnlineRewards, request);
}

void MenuOnlineRewards::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetUserVals)) {
        onUserVals(record);
        return;
    }
    MenuRewardList::solveFinished(record);
}

void MenuOnlineRewards::onClaimReply(HttpResponce* record) {
    // The reply's rewards sit where the task rewards' do.
    tr::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (reply.Result != 0) {
        showAutoReleseMsgBox(rewardlist::text(kRefusedText), RiseUpMsgText);
    } else {
        data->insertRewardsToUserBase(reply.Rewards);
        // The held index still names the claimed step here, because the new values are only
        // requested further down.
        rewardlist::setState(list(), data->getUserValues().OnlineRewardIndex, rewardlist::kReceived,
                             rewardlist::kTimedRowFile);
        rewardlist::showRewards(reply.Rewards);
    }
    // The next step and its time come from the server.
    tr::getUserVals::Request request;
    request.__set_ClientInfo(makeClientInfo());
    request.__set_UserId(activeUserId());
    // Sent after a refusal as well as after a success, so that a screen out of step with the
    // server gets the current index and time.
    sendBackgroundCall(kGetUserVals, request);
}

void MenuOnlineRewards::onUserVals(HttpResponce* record) {
    tr::getUserVals::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    // A refusal carries no user base: keep what is held.
    if (reply.Result != 0 && !reply.__isset.UserBase) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setUserbase(reply.UserBase);
    data->setUserValues(reply.UserVals);
}

}  // namespace ferv
