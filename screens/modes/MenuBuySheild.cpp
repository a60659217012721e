/*
 * Lists the shield offers from the global values and sells one at a time. Each row carries its
 * offer's id as GUID and its price as category, and onBuy reads both back from the tapped row.
 * pending_ blocks further taps from a sent call until its reply or failure, while pendingPrice_
 * keeps the price that solveFinished deducts.
 */
#include "screens/modes/MenuBuySheild.h"

#include <memory>
#include <string>
#include <vector>

#include "buyShield_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

}  // namespace

bool MenuBuySheild::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    const std::vector<ks::ShieldItem>& offers =
        GlobalData::sharedGlobalData()->getGlobalVals().ShieldDef;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (size_t i = 0; i < offers.size(); ++i) {
        const ks::ShieldItem& offer = offers[i];
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->append("sheildName.String", offer.Brief.c_str());
        row->append("price.String", std::to_string(offer.HardCost).c_str());
        // The number is padded to two digits: the first offer shows protect_ui_01.png, the second
        // protect_ui_03.png and the third protect_ui_04.png.
        row->append("sheildImage.File",
                    QuorvelLib::string_format("%s/protect_ui_%02d.png", kImageFolder,
                                              imageNumber(static_cast<int>(i)))
                        .c_str());
        row->setGUID(offer.ShieldId);
        row->setCategory(offer.HardCost);
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkHList>("sheildList");
    // A layout without a usable list still opens the popup, only without rows.
    if (list == nullptr || list->getItemContainer() == nullptr) return true;
    ui::fillList(
        list, this, rows,
        ui::ListSetup().animation(-1).lockedScroll(true).scrolled(ui::ListTop::InitPosition));
    return true;
}

void MenuBuySheild::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBuySheild::onBack);
    registerControlEventHandle("onBuy", &MenuBuySheild::onBuy);
}

void MenuBuySheild::onBuy(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row = QuorvelLib::ZelkItem::findParentZelkItemData(node);
    // This test comes before the price is stored, so a tap during a running call cannot overwrite
    // the price that call's reply will deduct.
    if (row == nullptr || pending_) return;
    pendingPrice_ = row->getCategory();
    if (!checkIsDiamondEnough(node, pendingPrice_, true)) return;
    tr::buyShield::Request request;
    fillEnvelope(request);
    request.__set_ShieldId(static_cast<int8_t>(row->getGUID()));
    // The lock is set only when the call went out. After a negative return no reply would come to
    // lift it.
    if (sendStandardCall(kBuyShield, request) >= 0) pending_ = true;
}

void MenuBuySheild::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kBuyShield)) {
        MenuCommon::solveFinished(record);
        return;
    }
    // Unlocked before the reply is read, so a refused or unreadable reply leaves the user free to
    // try again.
    pending_ = false;
    tr::buyShield::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) {
        // Refused: nothing was sold, nothing is deducted.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    ks::Userbase& user = GlobalData::sharedGlobalData()->getUserbase();
    user.__set_ShieldTime(reply.ShieldTime);
    // Deducts the price remembered at the tap: 100 diamonds and a price of 30 leave 70.
    user.__set_HardMoney(differenceOf(user.HardMoney, pendingPrice_));
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuBuySheild::solveFailed(HttpResponce* record) {
    // A failed call does not pass through solveFinished, so the lock must be lifted here too, or
    // no shield could be bought until the popup is reopened.
    if (isReplyOf(record, kBuyShield)) pending_ = false;
    MenuCommon::solveFailed(record);
}

void MenuBuySheild::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
