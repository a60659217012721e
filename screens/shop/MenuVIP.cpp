/*
 * Shows how far the user is from the next VIP level and lets them page through the rights of the
 * levels. setUp takes the user's level and the highest one from GlobalData; onEnterExt fills the
 * progress part and then calls setcurLevelPage, which the two paging buttons call as well. Levels
 * are indexes into VIPDef, and paging covers 1 to maxLevel_. shownLevel_ is only the page being
 * viewed and does not affect the progress shown.
 */
#include "screens/shop/MenuVIP.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Log.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuVIPWeeklyGifts.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

constexpr int kNextLevelText = 491;
constexpr int kRightsTitleText = 492;

}  // namespace

MenuVIP::MenuVIP() { setUp(); }

// Opens on the level the user can reach next: with levels 0 to 5, a user at 3 sees page 4 and a
// user at 5 sees page 5. An empty table makes maxLevel_ -1, which the paging methods treat as
// having no pages.
void MenuVIP::setUp() {
    GlobalData* data = GlobalData::sharedGlobalData();
    currentVip_ = data->getUserbase().VIP;
    maxLevel_ = static_cast<int>(data->getGlobalVals().VIPDef.size()) - 1;
    shownLevel_ = currentVip_ < maxLevel_ ? currentVip_ + 1 : currentVip_;
}

bool MenuVIP::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuVIP::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuVIP::onBack);
    registerMenuEventHandle("onShop", &MenuVIP::onShop);
    registerMenuEventHandle("onGetGift", &MenuVIP::onGetGift);
    registerMenuEventHandle("onPreVIPLevel", &MenuVIP::onPreVIPLevel);
    registerMenuEventHandle("onNextVIPLevel", &MenuVIP::onNextVIPLevel);
}

void MenuVIP::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuVIP::onShop(engine::Ref*) {
    // The shop takes this page's place, while the gifts screen is pushed on top and leaves this
    // page on the stack.
    ui::setTouch(false);
    if (MenuShopDiamond* offers = MenuShopDiamond::create())
        QuorvelLib::Director::replaceScene(offers);
}

void MenuVIP::onGetGift(engine::Ref*) {
    ui::setTouch(false);
    if (MenuVIPWeeklyGifts* gifts = MenuVIPWeeklyGifts::create())
        QuorvelLib::Director::pushScene(gifts);
}

void MenuVIP::onEnterExt() {
    MenuCommon::onEnterExt();
    GlobalData* data = GlobalData::sharedGlobalData();
    // The level may have changed since construction. setUp runs only in that case, so entering
    // again at the same level keeps the page the user had turned to.
    if (data->getUserbase().VIP != currentVip_) setUp();
    ui::setLabelText(this, "vipLevel", std::to_string(currentVip_));
    const int next = currentVip_ < maxLevel_ ? currentVip_ + 1 : currentVip_;
    const auto& rows = data->getGlobalVals().VIPDef;
    int need = 0;
    // A level outside the table leaves the need at 0, which is logged and shown as a full bar.
    if (next >= 0 && next < static_cast<int>(rows.size()))
        need = rows[static_cast<size_t>(next)].HardMoneyNeed;
    else
        engine::log("VIP pages: no VIP row for level %d", next);
    const int bought = data->getUserbase().HardMoneyBought;
    // At the highest level next equals the current level, so the hint about a next level is
    // hidden.
    const bool below = currentVip_ < next;
    ui::showControl(this, "helpNextLevel", below);
    // The need is widened before the subtraction, so the difference cannot overflow an int. With
    // 1000 needed and 400 bought the hint says 600.
    if (below)
        ui::setLabelText(
            this, "helpNextLevel",
            ui::formatText(kNextLevelText, {static_cast<long long>(need) - bought, next}));
    if (auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("progressBar")) {
        // The bar's tag holds its full length: 400 of 1000 on a bar of 200 gives 80.
        const float full = static_cast<float>(bar->getTag());
        // A level that needs nothing is reached: a full bar, no division.
        bar->setLength(need > 0 ? static_cast<float>(bought) * full / static_cast<float>(need)
                                : full);
    }
    ui::setLabelText(this, "percent", QuorvelLib::safe_format("%d/%d", {bought, need}));
    setcurLevelPage();
}

void MenuVIP::setcurLevelPage() {
    // Without a level above 0 there is nothing to page through, yet setVIPRights still runs so
    // that the list is emptied.
    if (maxLevel_ < 1) {
        ui::setLabelText(this, "levelPage", "0/0");
        ui::setLabelText(this, "vipRightsTitle", ui::formatText(kRightsTitleText, {0}));
        setVIPRights();
        return;
    }
    ui::setLabelText(this, "levelPage", QuorvelLib::safe_format("%d/%d", {shownLevel_, maxLevel_}));
    ui::setLabelText(this, "vipRightsTitle", ui::formatText(kRightsTitleText, {shownLevel_}));
    setVIPRights();
}

void MenuVIP::setVIPRightDesc(QuorvelLib::ZelkItemData& row, const std::string& text) {
    row.append("rightDesc.String", text.c_str());
}

void MenuVIP::setVIPRights() {
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstVip");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    const auto& rights = GlobalData::sharedGlobalData()->getGlobalVals().Id2VipRrivileges;
    // Without pages shownLevel_ is no valid key, so the lookup is skipped and handled like a level
    // with no rights.
    auto found = maxLevel_ >= 1 ? rights.find(shownLevel_) : rights.end();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    if (found != rights.end()) {
        for (size_t i = 0; i < found->second.size(); ++i) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setCCBFile(kRowFile);
            row->setGUID(static_cast<int>(i));
            setVIPRightDesc(*row, found->second[i]);
            rows.push_back(row);
        }
    }
    // Called with no rows as well, so the rights of the page shown before do not stay in the list.
    ui::fillList(
        list, this, rows,
        ui::ListSetup().clear().withClip(true).animation(-1).scrolled(ui::ListTop::AfterRows));
}

void MenuVIP::onNextVIPLevel(engine::Ref*) {
    if (maxLevel_ < 1) return;
    // Wraps past the top to 1, not 0: of 5 levels, 5 is followed by 1.
    shownLevel_ = shownLevel_ + 1 > maxLevel_ ? 1 : shownLevel_ + 1;
    setcurLevelPage();
}

void MenuVIP::onPreVIPLevel(engine::Ref*) {
    if (maxLevel_ < 1) return;
    // Wraps the other way: below 1 comes the highest level.
    shownLevel_ = shownLevel_ - 1 < 1 ? maxLevel_ : shownLevel_ - 1;
    setcurLevelPage();
}

}  // namespace ferv
