/*
 * Serves as the shop's front page: it sells nothing itself and only leads to other screens. The
 * four kinds of goods share the handler onShopType, which tells them apart by the pressed node's
 * tag, while the remaining entries have a handler each. All of them go through open, so touch is
 * switched off before the new screen is pushed.
 */
#include "screens/shop/MenuShop.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuShopGamblingMoney.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuCDkey.h"
#include "screens/shop/MenuMonthCard.h"
#include "screens/shop/MenuShopCommodity.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuShopGoodsPack.h"
#include "screens/shop/MenuShopPlayerPack.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

void open(QuorvelLib::Scene* screen) {
    ui::setTouch(false);
    // A screen that could not be created is null and is not pushed.
    if (screen != nullptr) QuorvelLib::Director::pushScene(screen);
}

}  // namespace

bool MenuShop::onInit() {
    loadCCB(kLayoutFile);
    showHardMoney(false, false);
    const auto& plans = GlobalData::sharedGlobalData()->getGlobalVals().PaymentPlans;
    // The button shows only when the first payment plan costs something. The empty test must stay
    // in front, because front() on an empty list is undefined.
    ui::showControl(this, "btnMonthCard", !plans.empty() && plans.front().Cost > 0);
    return true;
}

void MenuShop::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuShop::onBack);
    registerMenuEventHandle("onShopType", &MenuShop::onShopType);
    registerMenuEventHandle("onCDkey", &MenuShop::onCDkey);
    registerMenuEventHandle("onBuyCoin", &MenuShop::onBuyCoin);
    registerMenuEventHandle("onMonthCard", &MenuShop::onMonthCard);
    registerMenuEventHandle("onGamblingShop", &MenuShop::onGamblingShop);
}

void MenuShop::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuShop::onShopType(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node has no tag to choose by.
    if (node == nullptr) return;
    // The tag must equal one of these four constants; a button with another tag opens nothing.
    switch (node->getTag()) {
        case kDiamondOffers:
            open(MenuShopDiamond::create());
            break;
        case kPlayerPacks:
            open(MenuShopPlayerPack::create());
            break;
        case kGoodsPacks:
            open(MenuShopGoodsPack::create());
            break;
        case kCommodities:
            open(MenuShopCommodity::create());
            break;
        default:
            break;
    }
}

void MenuShop::onCDkey(engine::Ref*) { open(MenuCDkey::create()); }

void MenuShop::onBuyCoin(engine::Ref*) { open(MenuBuyCoin::create()); }

void MenuShop::onMonthCard(engine::Ref*) { open(MenuMonthCard::create()); }

void MenuShop::onGamblingShop(engine::Ref*) { open(MenuShopGamblingMoney::create()); }

}  // namespace ferv
