/*
 * Runs the betting-money shop as a screen of its own while the shared GamblingShop member does
 * nearly all the work. Opening the screen asks for the bundles; the reply comes back through
 * solveFinished, which fills the list, and a cell bound to a row then gets its visible side. Taps
 * on the cells and on the purchase box are passed on to the same member, so the index of the
 * bundle being bought lives there and not here.
 */
#include "screens/modes/MenuShopGamblingMoney.h"

#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuBuyGamblingMoney.h"

namespace ferv {

bool MenuShopGamblingMoney::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "betting-money shop")) return false;
    playActionWithTimes("other", 1);
    // Only sends the request. The list stays unfilled until solveFinished sees the bundles reply
    // and calls refreshShopList.
    getGamblingBundles();
    return true;
}

void MenuShopGamblingMoney::onEnterExt() {
    MenuCommon::onEnterExt();
    showHardMoney(false, false);
    showBagCapacity();
    showGamblingMoney();
}

void MenuShopGamblingMoney::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuShopGamblingMoney::onBack);
    registerMenuEventHandle("onPackDetail", &MenuShopGamblingMoney::onPackDetail);
    registerControlEventHandle("onBuy", &MenuShopGamblingMoney::onBuyConfirm);
    registerControlEventHandle("onFlipBack", &MenuShopGamblingMoney::onFlipBack);
    registerControlEventHandle("onDilatation", &MenuShopGamblingMoney::onDilatationControl);
    registerMenuEventHandle("onAddGamblingMoney", &MenuShopGamblingMoney::onAddGamblingMoney);
}

void MenuShopGamblingMoney::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuShopGamblingMoney::getGamblingBundles() { shop_.requestBundles(); }

void MenuShopGamblingMoney::refreshShopList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("goodsList");
    // The handler is registered before fill adds the rows, so cells bound during the fill already
    // reach onListDataBind.
    if (list != nullptr)
        list->registerEvent(GamblingShop::kListDataBindEvent, this,
                            &MenuShopGamblingMoney::onListDataBind);
    shop_.fill(list);
}

void MenuShopGamblingMoney::onListDataBind(engine::Ref* sender) { GamblingShop::showSide(sender); }

void MenuShopGamblingMoney::onPackDetail(engine::Ref* sender) {
    // Both steps of the turn go through the virtual onFlip methods rather than straight to
    // GamblingShop, so a subclass can change either one.
    GamblingShop::turn(
        sender, [this](engine::Node* cell) { onFlip1(cell); },
        [this](engine::Node* cell) { onFlip1End(cell); });
}

void MenuShopGamblingMoney::onFlipBack(engine::Ref* sender, unsigned) {
    // The way back passes its own angle of -90, while onPackDetail leaves that argument at its
    // default.
    GamblingShop::turn(
        sender, [this](engine::Node* cell) { onFlip2(cell); },
        [this](engine::Node* cell) { onFlip2End(cell); }, -90.f);
}

void MenuShopGamblingMoney::onFlip1(engine::Node* cell) { GamblingShop::toBack(cell); }
void MenuShopGamblingMoney::onFlip1End(engine::Node* cell) { GamblingShop::toBackEnd(cell); }
void MenuShopGamblingMoney::onFlip2(engine::Node* cell) { GamblingShop::toFace(cell); }
void MenuShopGamblingMoney::onFlip2End(engine::Node* cell) { GamblingShop::toFaceEnd(cell); }

void MenuShopGamblingMoney::onBuyConfirm(engine::Ref* sender, unsigned) {
    // Nothing is bought yet: onBuy is handed over as the handler for the purchase box, and only
    // that one calls shop_.buy().
    shop_.confirm(sender, this, &MenuShopGamblingMoney::onBuy);
}

void MenuShopGamblingMoney::onBuy(engine::Ref*) { shop_.buy(); }

void MenuShopGamblingMoney::onAddGamblingMoney(engine::Ref*) {
    if (!checkIsDiamondEnough(nullptr, 1, true)) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuBuyGamblingMoney::create());
}

void MenuShopGamblingMoney::solveFinished(HttpResponce* record) {
    // A reply the shop does not know must go on to the base class, or the common calls would lose
    // their answers. For the remaining results handle has done the work, and the list is left as
    // it is.
    switch (shop_.handle(record)) {
        case GamblingShop::Reply::NotOurs:
            MenuCommon::solveFinished(record);
            return;
        case GamblingShop::Reply::Bundles:
            refreshShopList();
            return;
        default:
            return;
    }
}

}  // namespace ferv
