/*
 * Sells one more reset of the current stage's attempts and applies the sale to the local data once
 * the server has agreed. onEnterExt works out the price, whether the user can pay it and how many
 * resets remain; onOK decides from these three fields alone whether to refuse, open the diamond
 * shop or send the call. The reply releases pending_, and only a zero Result changes diamonds and
 * counters and closes the popup. GlobalData is shared with other screens, so those changes outlive
 * this one.
 */
#include "screens/modes/MenuRefreshClubCount.h"

#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "refreshClubCount_types.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuVIP.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// The stage of the current chapter and stage index; null outside the list.
const ks::clubInfo* currentStage() {
    // Both indices are checked before use. The pointer returned leads into the shared chapter list
    // and must not be kept past a change of that list; onOK uses it at once.
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo>& chapters = data->getChapterList();
    const int c = data->getCurChapter();
    const int s = data->getCurStage();
    if (c < 0 || static_cast<size_t>(c) >= chapters.size()) return nullptr;
    const std::vector<ks::clubInfo>& stages = chapters[static_cast<size_t>(c)].ClubList;
    if (s < 0 || static_cast<size_t>(s) >= stages.size()) return nullptr;
    return &stages[static_cast<size_t>(s)];
}

}  // namespace

bool MenuRefreshClubCount::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuRefreshClubCount::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuRefreshClubCount::onBack);
    registerMenuEventHandle("onOk", &MenuRefreshClubCount::onOK);
    registerControlEventHandle("onVIP", &MenuRefreshClubCount::onVIP);
}

void MenuRefreshClubCount::onEnterExt() {
    MenuCommon::onEnterExt();
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& user = data->getUserbase();
    const ks::structGlobalVals& vals = data->getGlobalVals();
    // The number of resets bought today is also the index of the next price: with 0 bought the
    // first entry of RefreshClubCost applies, with 2 bought the third.
    const int bought = data->getClubBase().DailyRefreshCount;
    const bool priced = bought >= 0 && static_cast<size_t>(bought) < vals.RefreshClubCost.size();
    const bool vipRow = user.VIP >= 0 && static_cast<size_t>(user.VIP) < vals.VIPDef.size();
    showHardMoney(false, false);
    auto* msg = getControlByName<engine::LabelTTF>("msg");
    if (!priced || !vipRow) {
        engine::log("extra attempts: no price or no VIP row for the next reset");
        // A negative price marks that nothing can be sold. The other two fields are reset as well,
        // so no values from an earlier entry remain.
        price_ = -1;
        canAfford_ = false;
        remainingRefreshes_ = 0;
        if (msg != nullptr) msg->setString(ui::textOf(kNoneLeftText));
    } else {
        price_ = vals.RefreshClubCost[static_cast<size_t>(bought)];
        canAfford_ = user.HardMoney >= price_;
        // What the VIP level allows less what was bought: 3 allowed and 1 bought leave 2. Any
        // result below 1 turns the label red and makes onOK refuse.
        remainingRefreshes_ = vals.VIPDef[static_cast<size_t>(user.VIP)].RefreshClubCount - bought;
        if (msg != nullptr)
            msg->setString(ui::formatText(canAfford_ ? kAffordText : kShortText, {price_}));
    }
    // The VIP level itself, written as a number, is the name of the action to play.
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vipImage"))
        vip->playActionWithTimes(std::to_string(user.VIP), 1);
    if (auto* remain = getControlByName<engine::LabelTTF>("remainTime")) {
        remain->setString(std::to_string(remainingRefreshes_));
        remain->setFontFillColor(remainingRefreshes_ < 1 ? engine::Color3B(255, 0, 0)
                                                         : engine::Color3B(0, 0, 255));
    }
}

void MenuRefreshClubCount::onOK(engine::Ref* sender) {
    // This test has to come first: without a price canAfford_ is false too, and the next test
    // would send the user to the diamond shop for something that is not on sale.
    if (price_ < 0) {
        showRiseUpMsg(dynamic_cast<engine::Node*>(sender), ui::textOf(kNoneLeftText), RiseUpMsgText,
                      false);
        return;
    }
    if (!canAfford_) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(MenuShopDiamond::create());
        return;
    }
    if (remainingRefreshes_ < 1) {
        showRiseUpMsg(dynamic_cast<engine::Node*>(sender), ui::textOf(kNoneLeftText), RiseUpMsgText,
                      false);
        return;
    }
    const ks::clubInfo* stage = currentStage();
    // With a call still out, or without a valid stage, the press does nothing.
    if (pending_ || stage == nullptr) return;
    tr::refreshClubCount::Request request;
    fillEnvelope(request);
    request.__set_ClubId(stage->Id);
    request.__set_Mode(GlobalData::sharedGlobalData()->getCurGameMode());
    // Set only when the call was accepted for sending. A negative return leaves the button usable
    // for another try.
    if (sendBackgroundCall(kRefreshClubCount, request) >= 0) pending_ = true;
}

void MenuRefreshClubCount::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kRefreshClubCount)) {
        MenuCommon::solveFinished(record);
        return;
    }
    // Cleared before the reply is read, so that an unreadable or refused reply does not block the
    // next press.
    pending_ = false;
    tr::refreshClubCount::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result != 0) {
        // The server sold nothing: nothing is deducted.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("BUY_ENERGY_COUNT");
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::ClubBase& club = data->getClubBase();
    // Takes off the price shown when the popup was entered: 120 diamonds at a price of 50 leave
    // 70.
    data->getUserbase().__set_HardMoney(differenceOf(data->getUserbase().HardMoney, price_));
    // Zero gives the stage its attempts back, while the raised refresh count moves the next
    // purchase on to the following price.
    club.__set_DailyCount(0);
    club.__set_DailyRefreshCount(static_cast<int8_t>(club.DailyRefreshCount + 1));
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuRefreshClubCount::solveFailed(HttpResponce* record) {
    // Released before the base handles the failure, so the user can press again; failures of other
    // calls leave the flag alone.
    if (isReplyOf(record, kRefreshClubCount)) pending_ = false;
    MenuCommon::solveFailed(record);
}

void MenuRefreshClubCount::onVIP(engine::Ref*, unsigned) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuVIP::create());
}

void MenuRefreshClubCount::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
