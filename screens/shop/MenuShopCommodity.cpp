/*
 * Lists the commodities of the global values and sells a chosen number of one of them for
 * diamonds. A row's buy button stores the row's index and opens the number picker; the picker's OK
 * checks the cost and asks Yes or No; Yes sends the call, and a good reply updates the client
 * state and pushes the reward screen. The choice travels between these steps in the screen's int
 * values and in selectedCommodityId_, so a step relies on what the one before it stored.
 */
#include "screens/shop/MenuShopCommodity.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "buyCommodity_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/MenuNumberSelector.h"
#include "quorvel/util/FileManager.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kListDataBindEvent = 10242;
constexpr int kConfirmTitleText = 396;
constexpr int kConfirmText = 397;
constexpr int kDiamondNameText = 20;
constexpr const char* kRowBackground = "res/images/ui/shop/shop_ui_03.png";
constexpr const char* kIndexKey = "index";
constexpr const char* kBuyCountKey = "buyCount";
// Names the picker's scheduled poll, so that onBought can unschedule the very one that onBuy
// started.
constexpr const char* kRelayKey = "commodityReply";

}  // namespace

bool MenuShopCommodity::onInit() {
    loadCCB(kLayoutFile);
    playActionWithTimes("other", 1);
    showHardMoney(false, false);
    initList();
    return true;
}

// Builds one row per commodity. Without the list or its container in the layout it returns early,
// and no bind event is registered either.
void MenuShopCommodity::initList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("goodsList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    const auto& commodities = GlobalData::sharedGlobalData()->getGlobalVals().CommodityListDef;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < commodities.size(); ++i) {
        const ks::Goods& goods = commodities[i];
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The GUID is the position in CommodityListDef, not the goods' own Id. onListDataBind and
        // onBuyConfirm find the goods again by this position, and the Id for the call is read
        // there.
        row->setGUID(static_cast<int>(i));
        row->append("name.String", goods.Name.c_str());
        row->append("bgLeft.File", kRowBackground);
        row->append("bgRight.File", kRowBackground);
        row->append("desc.String", goods.Brief.c_str());
        row->append("price.String", std::to_string(goods.MoneyValue).c_str());
        // The row's fixed picture is hidden; onListDataBind supplies the picture through the
        // cell's webImage control instead.
        row->append("image.Visible", false);
        rows.push_back(row);
    }
    // Registered before the fill, so that a cell bound while the list is being filled already
    // finds its handler.
    list->registerEvent(kListDataBindEvent, this, &MenuShopCommodity::onListDataBind);
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
}

void MenuShopCommodity::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    auto* image =
        cell != nullptr ? cell->getControlByName<QuorvelLib::ZelkWebImage>("webImage") : nullptr;
    if (row == nullptr || image == nullptr) return;
    const auto& commodities = GlobalData::sharedGlobalData()->getGlobalVals().CommodityListDef;
    // The row holds only a position, so it is checked against the current list before use: with 5
    // commodities, 0 to 4 pass and 5 leaves the cell as it was.
    if (row->getGUID() < 0 || row->getGUID() >= static_cast<int>(commodities.size())) return;
    const std::string& profile = commodities[static_cast<size_t>(row->getGUID())].Profile;
    // The picture name comes from the server and becomes a path and a URL:
    // anything but a plain name leaves the image's placeholder.
    std::string url, bundle, local;
    if (PictureNames::isBaseName(profile)) {
        bundle = PictureNames::join("res/images/card", profile);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // A picture found among the game's own files needs no download, so url stays empty and
        // local is its full path. Otherwise url names the server's copy and local a place in the
        // cache under the same name.
        if (files->isFileExist(files->fullPathForFilename(bundle))) {
            local = files->fullPathForFilename(bundle);
        } else {
            url = Server::sharedServer()->getHostIp() + "/ferv/playerProfile/" + profile;
            local = PictureNames::join(
                QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"), profile);
        }
    } else {
        engine::log("commodities: refused a picture name from the server");
        bundle.clear();
    }
    // All three are set even when empty, so that a cell used for another row before does not keep
    // that row's paths; updateContent comes after them to work from the complete set.
    image->setUrl(url);
    image->setBoundleFilePath(bundle);
    image->setLocalFilePath(local);
    image->updateContent();
}

void MenuShopCommodity::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuShopCommodity::onBack);
    // The layout's "onBuy" opens the number picker. The method onBuy is reached later, from the
    // Yes of the confirmation.
    registerControlEventHandle("onBuy", &MenuShopCommodity::onSetBuyNumberControl);
}

void MenuShopCommodity::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuShopCommodity::onSetBuyNumber(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row =
        node != nullptr ? QuorvelLib::ZelkItem::findParentZelkItemData(node) : nullptr;
    if (row == nullptr) return;
    // Kept here because the picker's callback receives the picker and not the row.
    getIntValues()[kIndexKey] = row->getGUID();
    MenuNumberSelector::show(this, &MenuShopCommodity::onBuyConfirm, kMinCount, kMaxCount,
                             kMinCount, false);
}

void MenuShopCommodity::onBuyConfirm(engine::Ref* picker) {
    auto* selector = dynamic_cast<MenuNumberSelector*>(picker);
    if (selector == nullptr) return;
    const auto& commodities = GlobalData::sharedGlobalData()->getGlobalVals().CommodityListDef;
    auto index = getIntValues().find(kIndexKey);
    // Guards both cases: no row was chosen yet, or the stored position no longer lies within the
    // list.
    if (index == getIntValues().end() || index->second < 0 ||
        index->second >= static_cast<int>(commodities.size()))
        return;
    const ks::Goods& goods = commodities[static_cast<size_t>(index->second)];
    const int count = selector->getCurValue();
    selectedCommodityId_ = goods.Id;
    // A non-positive price is the server's to judge.
    const int64_t cost = static_cast<int64_t>(count) * std::max<int32_t>(goods.MoneyValue, 0);
    // The product is taken in 64 bits because it can pass the int handed to checkIsDiamondEnough.
    // At a price of 21,691,754, 99 pieces cost 2,147,483,646 and go on; at 21,691,755 they cost
    // 2,147,483,745, above the limit of 2,147,483,647, and are refused.
    if (cost > std::numeric_limits<int32_t>::max()) {
        engine::log("commodities: a price of %lld does not fit, refused",
                    static_cast<long long>(cost));
        return;
    }
    if (!checkIsDiamondEnough(nullptr, static_cast<int>(cost), true)) return;
    getIntValues()[kBuyCountKey] = count;
    const std::string text = ui::formatText(
        kConfirmText,
        {count, goods.Name, static_cast<long long>(cost), ui::textOf(kDiamondNameText)});
    MessageBox::showYesNo(ui::textOf(kConfirmTitleText).c_str(), text.c_str(), this,
                          &MenuShopCommodity::onBuy, nullptr);
}

void MenuShopCommodity::onBuy(engine::Ref*) {
    auto count = getIntValues().find(kBuyCountKey);
    if (count == getIntValues().end()) return;
    tr::buyCommodity::Request request;
    fillEnvelope(request);
    request.__set_CommodityId(selectedCommodityId_);
    request.__set_buyCount(count->second);
    // A negative result returns before the poll below is started, since no reply would come to
    // stop it.
    if (sendStandardCall(kBuyCommodity, request) < 0) return;
    // The picker stays open over this screen, which takes no replies while
    // covered: the picker's frames deliver this one.
    if (auto* picker = dynamic_cast<MenuNumberSelector*>(QuorvelLib::Director::getCurrentScene()))
        picker->schedule([this](float) { checkHttpResponces(); }, kRelayKey);
}

void MenuShopCommodity::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kBuyCommodity)) return onBought(record);
    MenuCommon::solveFinished(record);
}

void MenuShopCommodity::onBought(HttpResponce* record) {
    // Unscheduled before the first return, so that an unreadable or refused reply ends the poll as
    // well.
    if (auto* picker = dynamic_cast<MenuNumberSelector*>(QuorvelLib::Director::getCurrentScene()))
        picker->unschedule(kRelayKey);
    tr::buyCommodity::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    data->insertRewardsToUserBase(reply.CommodityGot);
    // The server's base replaces the local one, currencies included.
    data->setUserbase(reply.newUserBase);
    showHardMoney(false, false);
    // The rewards are handed over through a static call before create(), so that they are in place
    // when the reward screen is built.
    MenuFragResult::setRewards(reply.CommodityGot);
    ui::setTouch(false);
    if (MenuFragResult* result = MenuFragResult::create()) QuorvelLib::Director::pushScene(result);
}

}  // namespace ferv
