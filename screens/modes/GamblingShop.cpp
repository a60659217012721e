/*
 * Runs the betting shop from the bundle request to the booked purchase. requestBundles asks for
 * the bundles, handle passes the reply to onBundles, which stores them in the client state, and
 * fill builds one list row per bundle it can resolve. A purchase takes two steps joined by
 * buying_: prepare records the tapped position and writes the confirmation texts, then buy sends
 * the bundle at that position and onTransaction books the result. Cards turn between face and
 * back, and the side is kept in the row's category, so it outlives the cell that shows it.
 */
#include "screens/modes/GamblingShop.h"

#include <memory>
#include <vector>

#include "core/base/MenuCommon.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Saturate.h"
#include "core/state/Server.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/OrbitCamera.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/modes/GamblingRules.h"
#include "screens/shop/MenuFragResult.h"
#include "userGamblingBundles_types.h"
#include "userGamblingTransaction_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Length of each half of a card turn; a whole turn takes two, 0.6 seconds.
constexpr float kQuarterTurnSeconds = 0.3f;
constexpr int kConfirmTitleText = 396;
constexpr int kGoodsConfirmText = 397;
constexpr int kPackConfirmText = 408;
constexpr int kMoneyNameText = 1543;

// Records the side in the row rather than the cell, which is where showSide reads it when the row
// is bound again. A cell without a row is left alone.
void setSide(engine::Node* cell, int side) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    if (item != nullptr && item->getLinkItemData() != nullptr)
        item->getLinkItemData()->setCategory(side);
}

// The bundle at a position of the stored list; null, logged, outside it.
const kickvale::gamblingBundle::GamblingBundle* bundleAt(int index, const char* action) {
    const auto& bundles = ui::data()->getGambingBoundles();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index >= 0 && index < static_cast<int>(bundles.size()))
        return &bundles[static_cast<size_t>(index)];
    engine::log("betting shop: %s of bundle %d outside the list of %zu, ignored", action, index,
                bundles.size());
    return nullptr;
}

// The goods entry at a position of the global values; null, logged, outside them.
const ks::Goods* goodsAt(int index) {
    const auto& goods = ui::data()->getGlobalVals().CommodityListDef;
    if (index >= 0 && index < static_cast<int>(goods.size()))
        return &goods[static_cast<size_t>(index)];
    engine::log("betting shop: goods row %d outside the %zu goods, ignored", index, goods.size());
    return nullptr;
}

// The row carries two different numbers: its GUID is the bundle id, which prepare uses as the key
// into PlayerPackagesDef, and the button's tag is the bundle's position in the stored list.
// Swapping them would confirm one thing and buy another.
QuorvelLib::ZelkItemDataPtr playerRow(const kickvale::gamblingBundle::GamblingBundle& bundle,
                                      const ks::structCardPackage& pack, int index) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(GamblingShop::kPlayerRowFile);
    row->setGUID(bundle.BundleId);
    row->setCategory(GamblingShop::kFace);
    row->append("name.String", pack.Name.c_str());
    // The icon name comes from the server and becomes a path.
    if (PictureNames::isBaseName(pack.PackageIcon))
        row->append("image.File",
                    PictureNames::join("res/images/ui/shop", pack.PackageIcon).c_str());
    else
        engine::log("betting shop: pack %d has an unusable icon name", bundle.BundleId);
    row->append("desc.String", pack.Brief.c_str());
    row->append("price.String", std::to_string(bundle.Cost).c_str());
    row->append("money.File", GamblingShop::kMoneyIcon);
    row->append("btnBuy.Tag", index);
    for (size_t k = 0; k < pack.PlayerList.size(); ++k) {
        // The controls count from one while the list counts from zero: the first player goes to
        // "player1.String".
        const std::string key =
            QuorvelLib::safe_format("player%d.String", {static_cast<int>(k + 1)});
        row->append(key.c_str(), pack.PlayerList[k].Name.c_str());
    }
    return row;
}

// Here the GUID is the position in CommodityListDef, not an id as in playerRow, because prepare
// hands it to goodsAt. The tag is again the position in the bundle list.
QuorvelLib::ZelkItemDataPtr goodsRow(const kickvale::gamblingBundle::GamblingBundle& bundle,
                                     const ks::Goods& goods, int position, int index) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(GamblingShop::kGoodsRowFile);
    row->setGUID(position);
    row->setCategory(GamblingShop::kFace);
    row->append("name.String", goods.Name.c_str());
    row->append("bgLeft.File", GamblingShop::kGoodsBackground);
    row->append("bgRight.File", GamblingShop::kGoodsBackground);
    row->append("desc.String", goods.Brief.c_str());
    row->append("price.String", std::to_string(bundle.Cost).c_str());
    // The plain image control is hidden because the picture of a goods row goes through webImage,
    // which gets a bundled file, a cached file and a download address.
    row->append("image.Visible", false);
    row->append("money.File", GamblingShop::kMoneyIcon);
    row->append("btnBuy.Tag", index);
    const PictureSources sources = PictureNames::sources(
        "res/images/card", QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"),
        Server::sharedServer()->getHostIp() + "/ferv/playerProfile", goods.Profile);
    row->append("webImage.BoundleFilePath", sources.bundleFile.c_str());
    row->append("webImage.LocalFilePath", sources.localFile.c_str());
    row->append("webImage.Url", sources.url.c_str());
    return row;
}

}  // namespace

void GamblingShop::requestBundles() {
    tr::userGamblingBundles::Request request;
    MenuCommon::fillEnvelope(request);
    // This goes out as a background call and its reply is read with readReplyUnlocked; the
    // purchase pairs sendStandardCall with readReply. Keep each pair together when changing one
    // side.
    screen_->sendBackgroundCall(kGetBundles, request);
}

void GamblingShop::fill(QuorvelLib::ZelkHList* list) {
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    const auto& bundles = ui::data()->getGambingBoundles();
    const ks::structGlobalVals& vals = ui::data()->getGlobalVals();
    for (size_t i = 0; i < bundles.size(); ++i) {
        const auto& bundle = bundles[i];
        // The tag counts bundles, not rows. A bundle whose pack or goods entry is unknown gets no
        // row, so with the middle one of three unknown the two rows carry tags 0 and 2.
        const int index = static_cast<int>(i);
        if (bundle.Type == kPlayerPack) {
            auto pack = vals.PlayerPackagesDef.find(bundle.BundleId);
            if (pack != vals.PlayerPackagesDef.end())
                rows.push_back(playerRow(bundle, pack->second, index));
        } else if (bundle.Type == kGoods) {
            for (size_t k = 0; k < vals.CommodityListDef.size(); ++k) {
                if (vals.CommodityListDef[k].Id != bundle.BundleId) continue;
                rows.push_back(
                    goodsRow(bundle, vals.CommodityListDef[k], static_cast<int>(k), index));
                // The first goods entry with the id wins, so a repeated id does not add a second
                // row.
                break;
            }
        }
    }
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    ui::fillList(list, screen_, rows, ui::ListSetup().clear().withClip(true).animation(-1));
}

// Sets every side-dependent control both ways, because a reused cell still shows whatever its
// previous row left. Any category other than kBack counts as the face.
void GamblingShop::showSide(engine::Ref* boundCell) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(boundCell);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const bool back = row->getCategory() == kBack;
    ui::showControl(cell, "node1", !back);
    ui::showControl(cell, "btnPackDetail", !back);
    ui::showControl(cell, "btnBuy", !back);
    ui::showControl(cell, "node2", back);
    ui::showControl(cell, "btnFlipBack", back);
    // A cell reused in the middle of a turn starts flat.
    if (engine::Node* flip = cell->getControlByName("nodeFlip")) {
        flip->stopAllActions();
        flip->setScale(1.f);
        flip->setOrbitAngle(0.f);
    }
}

// Turns the card in two halves. With a deltaZ of 90 it goes from 0 to 90, where it stands edge-on
// and middle swaps the content unseen, then jumps to -90 and goes on to 0, so the new side arrives
// unmirrored. end runs after the card is flat.
void GamblingShop::turn(engine::Ref* sender, const std::function<void(engine::Node*)>& middle,
                        const std::function<void(engine::Node*)>& end, float deltaZ) {
    QuorvelLib::ZelkItem* cell =
        QuorvelLib::ZelkItem::findParentZelkItem(dynamic_cast<engine::Node*>(sender));
    engine::Node* flip = cell != nullptr ? cell->getControlByName("nodeFlip") : nullptr;
    if (flip == nullptr) return;
    // Stopping a running turn also drops those of its callbacks that have not fired yet, so two
    // turns do not mix on one card.
    flip->stopAllActions();
    flip->runAction(engine::EaseBackOut::create(engine::Sequence::create(
        {engine::OrbitCamera::create(kQuarterTurnSeconds, 1.f, 0.f, 0.f, deltaZ, 0.f, 0.f),
         engine::CallFunc::create([middle, cell]() { middle(cell); }),
         engine::OrbitCamera::create(kQuarterTurnSeconds, 1.f, 0.f, -deltaZ, deltaZ, 0.f, 0.f),
         engine::CallFunc::create([end, cell]() { end(cell); })})));
}

// Has the shape of turn's middle step. The face's buttons go here, but the flip-back button waits
// for toBackEnd, so neither side's buttons show during the second half.
void GamblingShop::toBack(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "node1", false);
    ui::showControl(item, "btnPackDetail", false);
    ui::showControl(item, "btnBuy", false);
    ui::showControl(item, "node2", true);
}

void GamblingShop::toBackEnd(engine::Node* cell) {
    ui::showControl(dynamic_cast<QuorvelLib::ZelkItem*>(cell), "btnFlipBack", true);
    // The side is recorded at the end of the turn; a row bound again before that is shown on the
    // side it started from.
    setSide(cell, kBack);
}

void GamblingShop::toFace(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "node1", true);
    ui::showControl(item, "node2", false);
    ui::showControl(item, "btnFlipBack", false);
}

// Brings the buy and detail buttons back once the card is at rest, the counterpart of toBackEnd.
void GamblingShop::toFaceEnd(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "btnPackDetail", true);
    ui::showControl(item, "btnBuy", true);
    setSide(cell, kFace);
}

// Checks a tapped purchase and writes its confirmation texts. Use title and message only when this
// returns true: the title is already set when a pack or goods check fails later on.
bool GamblingShop::prepare(engine::Ref* sender, std::string& title, std::string& message) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return false;
    // Stored before the checks, so a refused tap changes it too; buy belongs after a call that
    // returned true.
    buying_ = button->getTag();
    const auto* bundle = bundleAt(buying_, "purchase");
    QuorvelLib::ZelkItemData* row = QuorvelLib::ZelkItem::findParentZelkItemData(button);
    if (bundle == nullptr || row == nullptr) return false;
    // The meaning of this number depends on the bundle type: a key into PlayerPackagesDef for a
    // pack, a position in CommodityListDef for goods.
    const int rowId = row->getGUID();
    if (!screen_->checkIsGamblingMoneyEnough(bundle->Cost, true)) return false;
    title = GamblingRules::text(kConfirmTitleText);
    const std::string money = GamblingRules::text(kMoneyNameText);
    if (bundle->Type == kPlayerPack) {
        const auto& packs = ui::data()->getGlobalVals().PlayerPackagesDef;
        auto pack = packs.find(rowId);
        // Packs also need room for one more in the bag; goods are not checked for it.
        if (pack == packs.end() || !screen_->checkBagCapacity(nullptr, 1, true)) return false;
        message = QuorvelLib::safe_format(GamblingRules::text(kPackConfirmText),
                                          {pack->second.Name, int(bundle->Cost), money});
        return true;
    }
    if (bundle->Type == kGoods) {
        const ks::Goods* goods = goodsAt(rowId);
        if (goods == nullptr) return false;
        message = QuorvelLib::safe_format(GamblingRules::text(kGoodsConfirmText),
                                          {1, goods->Name, int(bundle->Cost), money});
        return true;
    }
    return false;
}

void GamblingShop::buy() {
    // The position is looked up again in the list as it stands now, and nothing is sent when it
    // lies outside.
    const auto* bundle = bundleAt(buying_, "purchase");
    if (bundle == nullptr) return;
    tr::userGamblingTransaction::Request request;
    MenuCommon::fillEnvelope(request);
    request.__set_BuyBundle(true);
    request.__set_Bundle(*bundle);
    // The cost travels with the call as a caller extra, which is how onTransaction learns what to
    // deduct; the amount is not read from the reply body.
    const MenuCommon::Params extras{{MenuCommon::kExid, std::to_string(bundle->Cost)}};
    screen_->sendStandardCall(kTransaction, request, &extras);
}

// NotOurs means the record belongs to neither call and was not read here. Refused means it was one
// of ours but could not be read or carried a non-zero Result.
GamblingShop::Reply GamblingShop::handle(HttpResponce* record) {
    if (MenuCommon::isReplyOf(record, kGetBundles)) return onBundles(record);
    if (MenuCommon::isReplyOf(record, kTransaction)) return onTransaction(record);
    return Reply::NotOurs;
}

GamblingShop::Reply GamblingShop::onBundles(HttpResponce* record) {
    tr::userGamblingBundles::Response reply;
    if (!screen_->readReplyUnlocked(record, reply) || reply.Result != 0) return Reply::Refused;
    // The stored list is replaced only by an accepted reply. Rows built earlier hold positions in
    // the old list, so fill has to run again after Reply::Bundles.
    ui::data()->setGambingBoundles(reply.Bundles);
    return Reply::Bundles;
}

GamblingShop::Reply GamblingShop::onTransaction(HttpResponce* record) {
    tr::userGamblingTransaction::Response reply;
    if (!screen_->readReply(record, reply) || reply.Result != 0) return Reply::Refused;
    GlobalData* state = ui::data();
    // Both rates are renewed by every accepted reply, before the test for items, so a reply
    // without items still updates them.
    state->setGamblingMoneyRateSoft(reply.SoftMoneyToGamblingMoneyRate);
    state->setGamblingMoneyRateHard(reply.HardMoneyToGamblingMoneyRate);
    if (!reply.BundleItemsSet) return Reply::Transaction;
    const int paid = GamblingRules::exid(record);
    state->insertRewardsToUserBase(reply.BundleItems);
    // Widening before the minus sign matters, as the lowest int has no positive counterpart in 32
    // bits. An exid of 250 takes a balance of 1000 to 750, and showGamblingMoney must follow to
    // display it.
    addSaturated(state->getUserbase().GamblingMoney, -static_cast<int64_t>(paid));
    screen_->showGamblingMoney();
    // The rewards are handed over through a static call, ahead of creating the scene that presents
    // them.
    MenuFragResult::setRewards(reply.BundleItems);
    ui::setTouch(false);
    if (MenuFragResult* result = MenuFragResult::create()) QuorvelLib::Director::pushScene(result);
    return Reply::Transaction;
}

}  // namespace ferv
