/*
 * Lists the rewards of the first-charge gift and leads on to the diamond offers. onInit loads the
 * layout and then fills the list, which has to exist by then. The rows come from GlobalData, and
 * no call is sent from here.
 */
#include "screens/shop/MenuFirstCharge.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

constexpr int kListDataBindEvent = 10242;
constexpr float kCardInterval = 20.f;

}  // namespace

bool MenuFirstCharge::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initRewardList();
    return true;
}

void MenuFirstCharge::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuFirstCharge::onBack);
    registerMenuEventHandle("onCharge", &MenuFirstCharge::onCharge);
    // The two card handlers have empty bodies in this class, so a tap on a card does nothing
    // unless a derived class overrides them.
    registerControlEventHandle("onCardPlayer", &MenuFirstCharge::onCardPlayer);
    registerControlEventHandle("onCardGoods", &MenuFirstCharge::onCardGoods);
}

void MenuFirstCharge::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuFirstCharge::onCharge(engine::Ref*) {
    ui::setTouch(false);
    // The offers take this popup's place on the scene stack instead of lying on top of it.
    if (MenuShopDiamond* offers = MenuShopDiamond::create())
        QuorvelLib::Director::replaceScene(offers);
}

void MenuFirstCharge::initRewardList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("cardList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    auto gift = data->getGiftRewards().find(kFirstChargeGift);
    // Uses just the first reward record of the gift; with no gift or no record, the list is filled
    // with no rows.
    if (gift != data->getGiftRewards().end() && !gift->second.empty())
        data->setRewardList(nullptr, gift->second.front(), &rows);
    list->setItemInterval(kCardInterval);
    // Registered before the fill, so the handler is in place when rows are bound.
    list->registerEvent(kListDataBindEvent, this, &MenuFirstCharge::onListDataBind);
    ui::fillList(list, this, rows, ui::ListSetup().animation(-1).allAtOnce(true));
}

}  // namespace ferv
