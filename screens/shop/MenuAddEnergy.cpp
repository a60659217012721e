/*
 * Sells one portion of energy at the price that belongs to the number of portions already bought.
 * onEnterExt compares that price with the user's diamonds and keeps the outcome in
 * hasEnoughDiamonds_; onOK follows it to the diamond shop, or else to the purchase request or the
 * limit dialog. A successful reply replaces the user base and closes the screen.
 */
#include "screens/shop/MenuAddEnergy.h"

#include <string>

#include "buyEnergy_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kEnoughText = 56;
constexpr int kShortText = 57;
constexpr int kLimitTitleText = 110;
constexpr int kLimitText = 301;

}  // namespace

// The count of purchases is the index into the list: with three prices, counts 0 to 2 give one and
// count 3 gives -1. A negative count gives -1 too, so the cast to size_t cannot wrap round.
int MenuAddEnergy::currentPrice() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& prices = data->getGlobalVals().BuyEnergyHardCost;
    const int count = data->getUserbase().BuyEnergyCount;
    if (count < 0 || count >= static_cast<int>(prices.size())) return -1;
    return prices[static_cast<size_t>(count)];
}

bool MenuAddEnergy::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuAddEnergy::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuAddEnergy::onBack);
    registerMenuEventHandle("onOk", &MenuAddEnergy::onOK);
}

void MenuAddEnergy::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuAddEnergy::onEnterExt() {
    MenuCommon::onEnterExt();
    GlobalData* data = GlobalData::sharedGlobalData();
    // Past the price list there is no purchase left today: shown as the
    // limit, whose dialog the button then opens.
    const int listed = currentPrice();
    // With 0 as the price the balance passes the check below, so onOK goes on to the limit instead
    // of the diamond shop.
    const int price = listed < 0 ? 0 : listed;
    const int value = data->getGlobalVals().BuyEnergyValue;
    hasEnoughDiamonds_ = data->getUserbase().HardMoney >= price;
    playActionWithTimes(hasEnoughDiamonds_ ? "normal" : "needMoreDiamond", 1);
    showHardMoney(false, false);
    ui::setLabelText(this, "msg",
                     hasEnoughDiamonds_ ? ui::formatText(kEnoughText, {price, value})
                                        : ui::formatText(kShortText, {value, price}));
}

void MenuAddEnergy::onOK(engine::Ref*) {
    // Relies on the answer stored by onEnterExt, so the button does what the shown text announced.
    if (!hasEnoughDiamonds_) {
        ui::setTouch(false);
        if (MenuShopDiamond* offers = MenuShopDiamond::create())
            QuorvelLib::Director::pushScene(offers);
        return;
    }
    const ks::structVipItem* row = shop::vipRow("energy for diamonds");
    const bool listed = currentPrice() >= 0;
    if (!listed) engine::log("energy for diamonds: today's count is past the price list");
    // Both the price list and the VIP row must leave room. With 3 in the row, a user at 2 sends
    // the request and one at 3 gets the dialog; a missing row leads there too.
    if (row != nullptr && listed &&
        GlobalData::sharedGlobalData()->getUserbase().BuyEnergyCount < row->BuyEnergyCount) {
        tr::buyEnergy::Request request;
        fillEnvelope(request);
        sendStandardCall(kBuyEnergy, request);
        return;
    }
    const std::string title = ui::textOf(kLimitTitleText);
    const std::string text = ui::textOf(kLimitText);
    ConfirmDialog::confirm(title.c_str(), text.c_str(), ConfirmDialog::kClose, ConfirmDialog::kVip,
                           nullptr, 0, 0);
}

void MenuAddEnergy::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kBuyEnergy)) return onBought(record);
    MenuCommon::solveFinished(record);
}

void MenuAddEnergy::onBought(HttpResponce* record) {
    tr::buyEnergy::Response reply;
    if (!readReply(record, reply)) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("BUY_ENERGY_COUNT");
    // A refused purchase shows the reply's message and leaves both the user base and the screen as
    // they were.
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData::sharedGlobalData()->setUserbase(reply.UserBase);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
