/*
 * Builds the gift grid from the task list and the user's state, and answers a press by opening a
 * screen or sending a claim. The buttons are rebuilt on entering the screen and after a claim
 * changes what is waiting. A first-charge claim takes two calls: onTaskRewards adds the reward and
 * sets rewardWaiting_, then sendGetTasks refreshes the list. showWaitingReward opens the reward
 * screen once that second call has come back, failed or been cancelled. Camp rewards need no
 * refresh, so their screen opens straight from the reply.
 */
#include "screens/shop/MenuRewards.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "getTasks_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "receiveCampRewards_types.h"
#include "receiveTaskRewards_types.h"
#include "screens/shop/MenuDailyEnergy.h"
#include "screens/shop/MenuFirstCharge.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuLevelBonus.h"
#include "screens/shop/MenuMonthCard.h"
#include "screens/shop/MenuNewUserRewards.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/MenuVIPWeeklyGifts.h"
#include "screens/social/MenuNoticeCenter.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int kColumns = 4;
constexpr float kRowInterval = 20.f;
// Notice centre tabs the hub opens directly.
constexpr int32_t kVipWeeklyFirst = 257;
constexpr int32_t kVipWeeklyLast = 266;
constexpr int32_t kLevelBonusFirst = 267;
constexpr int32_t kLevelBonusLast = 286;

void pushScreen(QuorvelLib::Scene* screen) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(screen);
}

// The badge decides the look: above zero the button shows the number and loops its highlight,
// otherwise it has no number and plays the normal animation. The icon animation is named after the
// id, so id 7 plays "gift_7".
QuorvelLib::ZelkItemDataPtr giftButton(int id, int badge) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(MenuRewards::kButtonFile);
    row->setGUID(id);
    row->append("icon.Animation", ("gift_" + std::to_string(id)).c_str());
    if (badge > 0) {
        row->append("num.String", std::to_string(badge).c_str());
        row->append("#loopanimation", "highLight");
    } else {
        row->append("#animation", "normal");
    }
    return row;
}

bool insideWindow(const tr::getUserVals::structUserVals& values, int32_t task, int now) {
    auto window = values.EnergyGiftTime.find(task);
    if (window == values.EnergyGiftTime.end()) return false;
    // A window that is not a start and an end is treated as closed.
    if (window->second.size() != 2) return false;
    // The start belongs to the window and the end does not: a window of 100 to 200 is open at 100
    // and at 199 but closed at 200.
    return window->second[0] <= now && now < window->second[1];
}

}  // namespace

bool MenuRewards::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (QuorvelLib::ZelkGrid* gifts = grid())
        gifts->registerEvent(kRowBoundEvent, this, &MenuRewards::onGiftsDataBind);
    return true;
}

void MenuRewards::onEnterExt() {
    MenuCommon::onEnterExt();
    setGiftButtons();
}

void MenuRewards::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuRewards::onBack);
    registerControlEventHandle("onGetGift", &MenuRewards::onGetGift);
}

QuorvelLib::ZelkGrid* MenuRewards::grid() const {
    return getControlByName<QuorvelLib::ZelkGrid>("giftGrid");
}

void MenuRewards::setGiftButtons() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int now = data->getCurServerTime();
    const ks::Userbase& user = data->getUserbase();
    const tr::getUserVals::structUserVals& values = data->getUserValues();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    // Several tasks share one button for energy, VIP and level gifts. Their ready tasks are
    // counted during the loop and the buttons are added after it.
    int energy = 0;
    int vip = 0;
    int level = 0;
    for (const auto& gift : data->getGifts()) {
        const int32_t id = gift.first;
        const bool ready = gift.second.CanReceive;
        // For first charge, sign-in and new user the task id is also the entry id, so these
        // buttons appear only while their task is in the list.
        if (id == kFirstCharge) {
            // The badge follows HardMoneyBought and not CanReceive. openEntry makes the same test,
            // so a highlighted button is one whose press sends the claim.
            rows.push_back(giftButton(id, user.HardMoneyBought >= 1 ? 1 : 0));
        } else if (id == kSignin || id == kNewUser) {
            rows.push_back(giftButton(id, ready ? 1 : 0));
        } else if (id == 3 || id == 4) {
            if (ready && insideWindow(values, id, now)) ++energy;
        } else if (id >= kVipWeeklyFirst && id <= kVipWeeklyLast) {
            // The id gives the VIP level needed: 257 - 256 = 1 for the first gift, up to 266 - 256
            // = 10 for the last.
            if (ready && user.VIP >= id - (kVipWeeklyFirst - 1)) ++vip;
        } else if (id >= kLevelBonusFirst && id <= kLevelBonusLast) {
            if (ready) ++level;
        }
    }
    // These five buttons are added whatever their count; zero just leaves them without a badge.
    rows.push_back(giftButton(kDailyEnergy, energy));
    rows.push_back(giftButton(kVipWeekly, vip));
    rows.push_back(giftButton(kCupRewards, 0));
    rows.push_back(giftButton(kNotices, 0));
    rows.push_back(giftButton(kLevelBonus, level));
    const auto& plans = data->getGlobalVals().PaymentPlans;
    // The month card is offered only when the first payment plan has a price. Testing for an empty
    // list first keeps front() valid.
    if (!plans.empty() && plans.front().Cost > 0)
        rows.push_back(giftButton(kMonthCard, data->isMonthCardCanSign() ? 1 : 0));
    const float camp = data->getCampRewardCount();
    // The cast drops the fraction: 2.9 shows 2, while 0.5 still gives a button but with no number
    // on it.
    if (camp > 0.f) rows.push_back(giftButton(kCampRewards, static_cast<int>(camp)));

    QuorvelLib::ZelkGrid* gifts = grid();
    if (gifts == nullptr || gifts->getItemContainer() == nullptr) return;
    gifts->setColsCount(kColumns);
    gifts->setRowInterval(kRowInterval);
    ui::fillList(gifts, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
}

void MenuRewards::onGetGift(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    openEntry(row->getGUID());
}

void MenuRewards::openEntry(int id) {
    // Logged before the switch, so a press that ends up opening nothing is counted as well.
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(("BONUS_" + std::to_string(id)).c_str());
    GlobalData* data = GlobalData::sharedGlobalData();
    switch (id) {
        case kFirstCharge: {
            // Until something has been bought the entry leads to the first-charge screen; from 1
            // upwards it claims the reward directly.
            if (data->getUserbase().HardMoneyBought < 1) {
                pushScreen(MenuFirstCharge::create());
                return;
            }
            tr::receiveTaskRewards::Request request;
            fillEnvelope(request);
            request.__set_TaskId(kFirstCharge);
            Params extras;
            // The task id travels with the call as an extra, and onTaskRewards reads it from the
            // record to recognise this claim.
            extras[kExid] = std::to_string(kFirstCharge);
            sendStandardCall(kReceiveTaskRewards, request, &extras);
            return;
        }
        case kSignin:
            pushScreen(MenuSigninReward::create());
            return;
        case kDailyEnergy:
            onGetEnergyGift();
            return;
        case kNewUser:
            pushScreen(MenuNewUserRewards::create());
            return;
        case kVipWeekly:
            pushScreen(MenuVIPWeeklyGifts::create());
            return;
        case kLevelBonus:
            pushScreen(MenuLevelBonus::create());
            return;
        case kMonthCard:
            pushScreen(MenuMonthCard::create());
            return;
        case kNotices:
            pushScreen(MenuNoticeCenter::create());
            return;
        case kCupRewards:
        case kBetRewards: {
            MenuNoticeCenter* notices = MenuNoticeCenter::create_noinit();
            if (notices == nullptr) return;
            // The tab has to be chosen before doinit, which is why the screen is created
            // uninitialised.
            notices->setEnterTab(id == kCupRewards ? kNoticeCupRewards : kNoticeBettingRewards);
            if (notices->doinit() == nullptr) return;
            notices->checkOrientation();
            QuorvelLib::Director::pushScene(notices);
            return;
        }
        case kCampRewards: {
            // Asked again at the press, because the count may have changed since the grid was
            // built.
            if (data->getCampRewardCount() <= 0.f) return;
            tr::receiveCampRewards::Request request;
            fillEnvelope(request);
            sendStandardCall(kReceiveCampRewards, request);
            return;
        }
        default:
            return;
    }
}

void MenuRewards::onGetEnergyGift() { pushScreen(MenuDailyEnergy::create()); }

// The grid's rows carry everything they show.
void MenuRewards::onGiftsDataBind(engine::Ref*) {}

void MenuRewards::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuRewards::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kReceiveTaskRewards)) {
        onTaskRewards(record);
        return;
    }
    if (isReplyOf(record, kGetTasks)) {
        onTasks(record);
        return;
    }
    if (isReplyOf(record, kReceiveCampRewards)) {
        onCampRewards(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuRewards::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kGetTasks)) {
        // The reward was granted already; a failed refresh only leaves the grid as it was.
        hideWebHint();
        showWaitingReward();
        return;
    }
    MenuCommon::solveFailed(record);
}

// Cancelling the refresh does not undo the claim, so the waiting reward is shown just as after a
// failure.
void MenuRewards::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kGetTasks)) {
        hideWebHint();
        showWaitingReward();
        return;
    }
    MenuCommon::solveCanceled(record);
}

void MenuRewards::sendGetTasks() {
    tr::getTasks::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetTasks, request);
}

void MenuRewards::onTaskRewards(HttpResponce* record) {
    tr::receiveTaskRewards::Response reply;
    if (!readReply(record, reply)) return;
    // Drops a flag left by an earlier claim before this reply decides whether there is a reward to
    // show.
    rewardWaiting_ = false;
    if (record->getKeyValues()[kExid] == std::to_string(kFirstCharge)) {
        // A refusal carries no rewards: nothing was granted.
        if (reply.Result != 0 && !reply.__isset.Rewards) {
            MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
            return;
        }
        GlobalData::sharedGlobalData()->insertRewardsToUserBase(reply.Rewards);
        MenuFragResult::setRewards(reply.Rewards);
        // Only marked here; the reward screen opens after the task list call, so the grid behind
        // it can be updated first.
        rewardWaiting_ = true;
    }
    // Reached for claims with another id too: they add no reward here but still refresh the list.
    sendGetTasks();
}

void MenuRewards::onTasks(HttpResponce* record) {
    tr::getTasks::Response first;
    hideWebHint();
    // This first decoding is only for the result code. A code such as -5 then gets no dialog, and
    // the grid keeps its old buttons.
    record->deserialize(&first);
    const int8_t result = first.Result;
    // Only the codes that send the user elsewhere are worth a dialog here.
    if (result == -98 || result == -99 || result == -100) {
        confirmWebResponceFail(first.Message, result, record);
    } else if (result >= 0) {
        tr::getTasks::Response reply;
        if (!readReplyUnlocked(record, reply)) return;
        // A positive code is read as well, but only 0 replaces the stored gifts.
        if (reply.Result == 0) {
            GlobalData::sharedGlobalData()->setGifts(reply.Tasks);
            setGiftButtons();
        }
    }
    showWaitingReward();
}

void MenuRewards::showWaitingReward() {
    if (!rewardWaiting_) return;
    // Cleared before the push, so another task reply cannot open the same reward twice.
    rewardWaiting_ = false;
    pushScreen(MenuFragResult::create());
}

void MenuRewards::onCampRewards(HttpResponce* record) {
    tr::receiveCampRewards::Response reply;
    if (!readReply(record, reply)) return;
    // A non-zero result that still carries a reward list is treated as granted.
    if (reply.Result != 0 && !reply.__isset.RewardsList) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // The lists are merged first, so the user base is updated once and the reward screen shows a
    // single total.
    ks::structRewards sum = data->combineRewards(reply.RewardsList);
    data->insertRewardsToUserBase(sum);
    // Must come before setGiftButtons, which would otherwise draw the camp button again with the
    // old count.
    data->setCampRewardCount(0.f);
    setGiftButtons();
    MenuFragResult::setRewards(sum);
    pushScreen(MenuFragResult::create());
}

}  // namespace ferv
