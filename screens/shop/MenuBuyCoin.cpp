/*
 * Shows the current exchange and carries it out. setDiamondCost puts the price, the amount and the
 * count on the labels, onBuyCoin checks the limit and the diamonds before it sends the call, and
 * solveFinished hands the reply to onBought. onBought writes the outcome into GlobalData and runs
 * setDiamondCost again, so the labels and the next check work with the new price. currentCost_
 * ties the two together: the price checked is the one last shown.
 */
#include "screens/shop/MenuBuyCoin.h"

#include <cstdint>
#include <string>

#include "buySoftMoney_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuVIP.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kLimitText = 81;
constexpr int kCriticalFactor = 2;

}  // namespace

bool MenuBuyCoin::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    setDiamondCost();
    return true;
}

void MenuBuyCoin::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBuyCoin::onBack);
    registerMenuEventHandle("onBuyCoin", &MenuBuyCoin::onBuyCoin);
    registerMenuEventHandle("onVIP", &MenuBuyCoin::onVIP);
}

void MenuBuyCoin::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuBuyCoin::onVIP(engine::Ref*) {
    ui::setTouch(false);
    if (MenuVIP* vip = MenuVIP::create()) QuorvelLib::Director::pushScene(vip);
}

void MenuBuyCoin::setDiamondCost() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& values = data->getUserValues();
    currentCost_ = values.curBuySoftHardCost;
    ui::setLabelText(this, "cost", std::to_string(currentCost_));
    ui::setLabelText(this, "coinGot", std::to_string(values.curBuySoftGot));
    const ks::structVipItem* row = shop::vipRow("coins for diamonds");
    // Without a VIP row the limit shown is 0, in step with onBuyCoin, where a missing row refuses
    // the exchange.
    const int limit = row != nullptr ? row->BuySoftCount : 0;
    ui::setLabelText(this, "count",
                     QuorvelLib::safe_format(
                         "%d/%d", {static_cast<int>(data->getUserbase().BuySoftCount), limit}));
    showHardMoney(true, false);
    showSoftMoney(false);
}

void MenuBuyCoin::onBuyCoin(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const ks::structVipItem* row = shop::vipRow("coins for diamonds");
    // The user's count holds the exchanges made, the row's count those allowed: with 5 allowed,
    // counts 0 to 4 pass and 5 is refused.
    if (row == nullptr ||
        GlobalData::sharedGlobalData()->getUserbase().BuySoftCount >= row->BuySoftCount) {
        showRiseUpMsg(node, ui::textOf(kLimitText), RiseUpMsgText, false);
        return;
    }
    if (!checkIsDiamondEnough(node, currentCost_, true)) return;
    tr::buySoftMoney::Request request;
    fillEnvelope(request);
    sendStandardCall(kBuySoftMoney, request);
}

void MenuBuyCoin::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kBuySoftMoney)) return onBought(record);
    MenuCommon::solveFinished(record);
}

void MenuBuyCoin::onBought(HttpResponce* record) {
    tr::buySoftMoney::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal shows the server's message and leaves the balances, the count and the price as
    // they were.
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structRewards rewards;
    rewards.__set_SoftMoney(reply.thisSoftGot);
    data->insertRewardsToUserBase(rewards);
    ks::Userbase& base = data->getUserbase();
    // Widened to 64 bits before the sign changes, since the negative of the lowest 32-bit value
    // does not fit in 32 bits.
    addSaturated(base.HardMoney, -static_cast<int64_t>(reply.thisHardCost));
    addSaturated(base.BuySoftCount, 1);
    auto& values = data->getUserValues();
    values.__set_curBuySoftGot(reply.nextSoftGot);
    values.__set_curBuySoftHardCost(reply.nextHardCost);
    // Reads the two values stored just above, so it has to come after them.
    setDiamondCost();
    // The result screen builds its rows from this store in onInit, so it is filled before either
    // branch creates one.
    MenuFragResult::setRewards(rewards);
    if (reply.isCritical) {
        // onInit decides on the factor label, so the factor has to be set after creation and
        // before doinit.
        MenuFragResult* result = MenuFragResult::create_noinit();
        if (result == nullptr) return;
        result->setBaoji(kCriticalFactor);
        if (result->doinit() == nullptr) return;
        result->checkOrientation();
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(result);
        return;
    }
    ui::setTouch(false);
    if (MenuFragResult* result = MenuFragResult::create()) QuorvelLib::Director::pushScene(result);
}

}  // namespace ferv
