/*
 * Shows the diamond offers of the global values as a list in the shared shop layout. onInit
 * switches the layout to its diamond part, sets the first-purchase mark and registers the bind
 * event before initGoodsList turns the offers into rows. Whether the player has bought diamonds
 * before is read from HardMoneyBought, for the header and again for the rows.
 */
#include "screens/shop/MenuShopDiamond.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuVIP.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

const char* const shopGoodsNames[kShopGoodsPictureCount] = {
    "res/images/ui/shop/jewel_ui_01.png", "res/images/ui/shop/jewel_ui_02.png",
    "res/images/ui/shop/jewel_ui_03.png", "res/images/ui/shop/jewel_ui_04.png",
    "res/images/ui/shop/jewel_ui_05.png", "res/images/ui/shop/jewel_ui_06.png"};
const char* const shopGoodsImages[kShopGoodsPictureCount] = {
    "res/images/ui/shop/shop_icon_01.png", "res/images/ui/shop/shop_icon_02.png",
    "res/images/ui/shop/shop_icon_03.png", "res/images/ui/shop/shop_icon_04.png",
    "res/images/ui/shop/shop_icon_05.png", "res/images/ui/shop/shop_icon_06.png"};

namespace {

constexpr int kListDataBindEvent = 10242;
constexpr int kGiftText = 406;

}  // namespace

bool MenuShopDiamond::onInit() {
    loadCCB(kLayoutFile);
    playActionWithTimes("diamond", 1);
    // A count of zero means no purchase so far; it decides whether the "firstCharge" control is
    // visible.
    const bool firstTime = GlobalData::sharedGlobalData()->getUserbase().HardMoneyBought == 0;
    ui::showControl(this, "firstCharge", firstTime);
    showHardMoney(false, false);
    if (auto* list = getControlByName<QuorvelLib::ZelkHList>("goodsList"))
        list->registerEvent(kListDataBindEvent, this, &MenuShopDiamond::onListDataBind);
    initGoodsList();
    return true;
}

void MenuShopDiamond::initGoodsList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("goodsList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const bool firstTime = data->getUserbase().HardMoneyBought == 0;
    const std::string unit = data->getPackageSpecial().ShopUnit;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    const auto& offers = data->getGlobalVals().ShopDef;
    for (size_t i = 0; i < offers.size(); ++i) {
        const auto& offer = offers[i];
        // Clamps to the last picture so that a longer offer list cannot read past the arrays:
        // position 3 takes index 3, positions 5 and 7 both take index 5.
        const size_t picture = std::min<size_t>(i, kShopGoodsPictureCount - 1);
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(static_cast<int>(i));
        row->append("goodsName.File", shopGoodsNames[picture]);
        row->append("image.File", shopGoodsImages[picture]);
        row->append("num.String", std::to_string(offer.Count).c_str());
        // An offer without a bonus hides its "extra" control; the gift text is still filled in,
        // with the number 0.
        row->append("extra.Visible", offer.Extra > 0);
        row->append("gift.String", ui::formatText(kGiftText, {offer.Extra}).c_str());
        row->append("firstTime.Visible", firstTime);
        row->append("price.String", QuorvelLib::safe_format("%d %s", {offer.Cost, unit}).c_str());
        rows.push_back(row);
    }
    // A closing row with its own layout and no data. It is added after the loop, so it stays last
    // and is the only row when there are no offers.
    auto padding = std::make_shared<QuorvelLib::ZelkItemData>();
    padding->setCCBFile(kPaddingRowFile);
    rows.push_back(padding);
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
}

void MenuShopDiamond::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuShopDiamond::onBack);
    registerMenuEventHandle("onVIP", &MenuShopDiamond::onVIP);
}

void MenuShopDiamond::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuShopDiamond::onVIP(engine::Ref*) {
    ui::setTouch(false);
    // Replaces this scene instead of pushing on top of it, so leaving the VIP pages does not come
    // back here.
    if (MenuVIP* vip = MenuVIP::create()) QuorvelLib::Director::replaceScene(vip);
}

}  // namespace ferv
