/*
 * Checks the diamond balance, sends one purchase at a time and books a successful reply into the
 * client's own counts. onOK sets buying_ once the call is out, and the finished, failed and
 * canceled handlers clear it, so the button works again however the call ends. onBought then
 * changes the balances and calls setUIContent, which redraws the texts from them.
 */
#include "screens/squad/MenuBuyStimulant.h"

#include <cstdint>
#include <string>

#include "buyStimulant_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kCanPayText = 1474;
constexpr int kCannotPayText = 1475;
constexpr int kBoughtText = 1476;

}  // namespace

bool MenuBuyStimulant::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuBuyStimulant::onEnterExt() {
    MenuCommon::onEnterExt();
    setUIContent();
}

void MenuBuyStimulant::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBuyStimulant::onBack);
    registerMenuEventHandle("onOk", &MenuBuyStimulant::onOK);
}

void MenuBuyStimulant::setUIContent() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int cost = data->getGlobalVals().BuyStimulantCost;
    const int pack = data->getGlobalVals().StimulantPackSize;
    // A balance equal to the cost is enough: 50 diamonds pay for a pack that costs 50.
    canPay_ = data->getUserbase().HardMoney >= cost;
    ui::setLabelText(this, "capacity", std::to_string(data->getUserbase().Stimulant));
    showHardMoney(false, false);
    // The two texts take their values in opposite order, cost first when the user can pay and pack
    // size first when not.
    ui::setLabelText(this, "msg",
                     canPay_ ? ui::formatText(kCanPayText, {cost, pack})
                             : ui::formatText(kCannotPayText, {pack, cost}));
}

void MenuBuyStimulant::onOK(engine::Ref* sender) {
    if (buying_) return;
    const int cost = GlobalData::sharedGlobalData()->getGlobalVals().BuyStimulantCost;
    // The balance is checked again at the tap instead of relying on canPay_, which dates from the
    // last setUIContent.
    if (!checkIsDiamondEnough(dynamic_cast<engine::Node*>(sender), cost, true)) return;
    tr::buyStimulant::Request request;
    fillEnvelope(request);
    // A negative return means that no call went out. buying_ then stays false, since no reply
    // would come to clear it.
    buying_ = sendBackgroundCall(kBuyStimulant, request) >= 0;
}

void MenuBuyStimulant::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuBuyStimulant::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kBuyStimulant)) {
        // Cleared before the reply is read, so a refused or unreadable one does not block the next
        // purchase.
        buying_ = false;
        onBought(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuBuyStimulant::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kBuyStimulant)) buying_ = false;
    MenuCommon::solveFailed(record);
}

void MenuBuyStimulant::solveCanceled(HttpResponce* record) {
    if (isReplyOf(record, kBuyStimulant)) buying_ = false;
    MenuCommon::solveCanceled(record);
}

void MenuBuyStimulant::onBought(HttpResponce* record) {
    tr::buyStimulant::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    const int pack = data->getGlobalVals().StimulantPackSize;
    // The reply's balances are not used; the client applies the pack size and cost it holds. With
    // 3 stimulants, 120 diamonds, a pack of 5 and a cost of 20, the user ends with 8 and 100. The
    // cost is widened before the minus sign, so negating it cannot overflow.
    addSaturated(data->getUserbase().Stimulant, pack);
    addSaturated(data->getUserbase().HardMoney,
                 -static_cast<int64_t>(data->getGlobalVals().BuyStimulantCost));
    // Has to follow both changes, as it shows the new count and decides anew whether another pack
    // can be paid for.
    setUIContent();
    showAutoReleseMsgBox(ui::formatText(kBoughtText, {pack}), RiseUpMsgText);
}

}  // namespace ferv
