/*
 * Runs a pack shop from list to reward, with the derived class supplying the pack map, the row
 * layout and the storing of the reply. A buy button leads to onBuyConfirm, which remembers the
 * pack's id, checks diamonds and bag room and asks Yes or No; Yes leads to onBuy, which sends the
 * call, and solveFinished passes the reply to onBought. selectedPackageId_ links these steps, and
 * the pack is looked up anew by it in each of them.
 */
#include "screens/shop/MenuShopPackBase.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Log.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kConfirmTitleText = 396;
constexpr int kConfirmText = 408;
constexpr int kDiamondNameText = 20;
constexpr int kBagFullText = 165;

}  // namespace

bool MenuShopPackBase::onInit() {
    loadCCB(kLayoutFile);
    playActionWithTimes("other", 1);
    showHardMoney(false, false);
    showBagCapacity();
    initPackList();
    return true;
}

void MenuShopPackBase::initPackList() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("goodsList");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& entry : packs()) {
        const ks::structCardPackage& pack = entry.second;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(rowFile());
        // The map key serves as the GUID, so a pressed row leads straight back to its pack through
        // packs().find.
        row->setGUID(entry.first);
        // Category 0 is the starting state; the player packs use this field to remember which side
        // of the row is showing.
        row->setCategory(0);
        row->append("name.String", pack.Name.c_str());
        row->append("desc.String", pack.Brief.c_str());
        row->append("price.String", std::to_string(pack.CostHard).c_str());
        fillRow(*row, pack);
        rows.push_back(row);
    }
    // Comes before the fill, so that a derived class hears of cells bound while the list is being
    // filled.
    bindList();
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(-1));
}

void MenuShopPackBase::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuShopPackBase::onBack);
    registerControlEventHandle("onBuy", &MenuShopPackBase::onBuyControl);
    registerControlEventHandle("onDilatation", &MenuShopPackBase::onDilatationControl);
}

void MenuShopPackBase::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuShopPackBase::onDilatation(engine::Ref* sender) { MenuCommon::onDilatation(sender); }

void MenuShopPackBase::onBuyControl(engine::Ref* sender, unsigned) { onBuyConfirm(sender); }

void MenuShopPackBase::onBuyConfirm(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row =
        node != nullptr ? QuorvelLib::ZelkItem::findParentZelkItemData(node) : nullptr;
    if (row == nullptr) return;
    selectedPackageId_ = row->getGUID();
    auto found = packs().find(selectedPackageId_);
    if (found == packs().end()) return;
    const ks::structCardPackage& pack = found->second;
    // The id is cast to a signed byte in onBuy: 127 still fits, while 128 would arrive as another
    // number, so it is refused before the player is asked.
    if (selectedPackageId_ < 0 || selectedPackageId_ > kHighestPackId) {
        engine::log("card packs: pack %d does not fit the call's byte, refused",
                    selectedPackageId_);
        return;
    }
    engine::Node* anchor = nullptr;
    // The row may have no cell linked to it; anchor then stays null. The anchor's position is
    // relative to its parent, so the parent converts it to world space for the rising message.
    if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
        anchor = cell->getControlByName("nodeRiseUpMsg");
        if (anchor != nullptr && anchor->getParent() != nullptr)
            setRiseUpMsgPos(anchor->getParent()->convertToWorldSpace(anchor->getPosition()));
    }
    if (!checkIsDiamondEnough(anchor, pack.CostHard, true)) return;
    // The whole pack needs room, not one place.
    GlobalData* data = GlobalData::sharedGlobalData();
    const int free = differenceOf(data->getUserbase().BagSize, data->getBagUsedSize());
    // With a bag of 100 and 97 places used, free is 3: a pack of 3 cards passes this comparison
    // and a pack of 5 is turned down with the bag-full text.
    if (free < pack.CardNumber || !checkBagCapacity(anchor, pack.CardNumber, false)) {
        showRiseUpMsg(anchor, ui::textOf(kBagFullText), RiseUpMsgText, false);
        return;
    }
    const std::string text = ui::formatText(
        kConfirmText, {pack.Name, static_cast<int>(pack.CostHard), ui::textOf(kDiamondNameText)});
    MessageBox::showYesNo(ui::textOf(kConfirmTitleText).c_str(), text.c_str(), this,
                          &MenuShopPackBase::onBuy, nullptr);
}

void MenuShopPackBase::onBuy(engine::Ref*) {
    // Looked up again because the Yes comes later than the checks, and the pack may have left the
    // map by then.
    if (packs().count(selectedPackageId_) == 0 || selectedPackageId_ > kHighestPackId) return;
    tr::buyPackage::Request request;
    fillEnvelope(request);
    request.__set_PackageId(static_cast<int8_t>(selectedPackageId_));
    sendStandardCall(kBuyPackage, request);
}

void MenuShopPackBase::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kBuyPackage)) {
        onBought(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuShopPackBase::onBought(HttpResponce* record) {
    tr::buyPackage::Response reply;
    // Returning here, or on a nonzero Result below, leaves diamonds and bag untouched.
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // A pack gone from the global values meanwhile has no price to charge.
    auto found = packs().find(selectedPackageId_);
    // The price is widened to 64 bits before the minus sign, so the negation cannot overflow. The
    // charge uses the price in the map at this moment, not the one shown in the confirmation.
    if (found != packs().end()) {
        addSaturated(data->getUserbase().HardMoney, -static_cast<int64_t>(found->second.CostHard));
        showHardMoney(false, false);
    }
    ks::structRewards rewards;
    keepReply(reply, rewards);
    // Follows keepReply, so that the capacity shown counts what the pack has just added.
    showBagCapacity();
    MenuFragResult::setRewards(std::move(rewards));
    ui::setTouch(false);
    if (MenuFragResult* result = MenuFragResult::create()) QuorvelLib::Director::pushScene(result);
}

}  // namespace ferv
