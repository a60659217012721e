/*
 * Gives the shared pack screen the player packs, whose rows turn over to show the players inside.
 * onPackDetail and onFlipBack both start turn(), which swaps the visible controls halfway and
 * finishes them at the end. The side reached is stored as the row's category, and onListDataBind
 * reads it to set a cell up again. Bought players go into the user's team and on to the reward
 * screen.
 */
#include "screens/shop/MenuShopPlayerPack.h"

#include <string>
#include <utility>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/OrbitCamera.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/shop/ShopControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kListDataBindEvent = 10242;
constexpr float kQuarterTurnSeconds = 0.3f;
// Must equal the category that initPackList gives new rows, so that they start with the face
// showing.
constexpr int kFront = 0;

// Climbs from the pressed control through its parents to the list cell around it. The sender
// itself counts too; a sender that is no node, or lies in no cell, gives null.
QuorvelLib::ZelkItem* cellOf(engine::Ref* sender) {
    for (auto* node = dynamic_cast<engine::Node*>(sender); node != nullptr;
         node = node->getParent()) {
        if (auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(node)) return cell;
    }
    return nullptr;
}

// Sets a side at once, without a turn; the two groups of controls are exact opposites.
void showSide(QuorvelLib::ZelkItem* cell, bool turned) {
    ui::showControl(cell, "node1", !turned);
    ui::showControl(cell, "btnPackDetail", !turned);
    ui::showControl(cell, "btnBuy", !turned);
    ui::showControl(cell, "node2", turned);
    ui::showControl(cell, "btnFlipBack", turned);
}

}  // namespace

const MenuShopPackBase::PackMap& MenuShopPlayerPack::packs() const {
    return GlobalData::sharedGlobalData()->getGlobalVals().PlayerPackagesDef;
}

void MenuShopPlayerPack::fillRow(QuorvelLib::ZelkItemData& row, const ks::structCardPackage& pack) {
    // The icon name comes from the server and becomes a path.
    if (PictureNames::isBaseName(pack.PackageIcon))
        row.append("image.File",
                   PictureNames::join("res/images/ui/shop", pack.PackageIcon).c_str());
    // The layout's keys count from 1, so the first player fills "player1.String" and the third
    // "player3.String".
    for (size_t k = 0; k < pack.PlayerList.size(); ++k) {
        const std::string key =
            QuorvelLib::safe_format("player%d.String", {static_cast<int>(k + 1)});
        row.append(key.c_str(), pack.PlayerList[k].Name.c_str());
    }
}

void MenuShopPlayerPack::bindList() {
    if (auto* list = getControlByName<QuorvelLib::ZelkHList>("goodsList"))
        list->registerEvent(kListDataBindEvent, this, &MenuShopPlayerPack::onListDataBind);
}

void MenuShopPlayerPack::registerCallBackFuncs() {
    MenuShopPackBase::registerCallBackFuncs();
    registerMenuEventHandle("onPackDetail", &MenuShopPlayerPack::onPackDetail);
    registerControlEventHandle("onFlipBack", &MenuShopPlayerPack::onFlipBackControl);
}

// Brings a cell to rest on the side its row remembers. Scale and orbit angle are reset because a
// turn that was cut short may have left the node at a slant.
void MenuShopPlayerPack::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    showSide(cell, row->getCategory() == kTurned);
    if (engine::Node* flip = cell->getControlByName("nodeFlip")) {
        flip->setScale(1.f);
        flip->setOrbitAngle(0.f);
    }
}

void MenuShopPlayerPack::turn(engine::Ref* sender,
                              void (MenuShopPlayerPack::*middle)(engine::Node*),
                              void (MenuShopPlayerPack::*end)(engine::Node*)) {
    QuorvelLib::ZelkItem* cell = cellOf(sender);
    engine::Node* flip = cell != nullptr ? cell->getControlByName("nodeFlip") : nullptr;
    // A row layout without "nodeFlip" simply does not turn.
    if (flip == nullptr) return;
    // To the back by +90, to the face by -90.
    const float deltaZ = middle == &MenuShopPlayerPack::onFlip1 ? 90.f : -90.f;
    // Ends a turn still running on this node, together with its pending callbacks, so that two
    // turns never drive it at once.
    flip->stopAllActions();
    // The turn has two quarters with the swap between them, when the node is edge-on. To the back
    // the angle goes from 0 to 90, then from -90 to 0; to the face it goes from 0 to -90, then
    // from 90 to 0. The jump to the opposite sign keeps the new side from appearing mirrored.
    flip->runAction(engine::EaseBackOut::create(engine::Sequence::create(
        {engine::OrbitCamera::create(kQuarterTurnSeconds, 1.f, 0.f, 0.f, deltaZ, 0.f, 0.f),
         engine::CallFunc::create([this, cell, middle]() { (this->*middle)(cell); }),
         engine::OrbitCamera::create(kQuarterTurnSeconds, 1.f, 0.f, -deltaZ, deltaZ, 0.f, 0.f),
         engine::CallFunc::create([this, cell, end]() { (this->*end)(cell); })})));
}

void MenuShopPlayerPack::onPackDetail(engine::Ref* sender) {
    turn(sender, &MenuShopPlayerPack::onFlip1, &MenuShopPlayerPack::onFlip1End);
}

void MenuShopPlayerPack::onFlipBack(engine::Ref* sender) {
    turn(sender, &MenuShopPlayerPack::onFlip2, &MenuShopPlayerPack::onFlip2End);
}

// Halfway to the back: the face and its buttons go and the back appears. The button to return
// waits for onFlip1End, so it cannot be pressed during the second quarter.
void MenuShopPlayerPack::onFlip1(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "node1", false);
    ui::showControl(item, "btnPackDetail", false);
    ui::showControl(item, "btnBuy", false);
    ui::showControl(item, "node2", true);
}

void MenuShopPlayerPack::onFlip1End(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "btnFlipBack", true);
    // Stored only once the turn is complete; a turn cut short leaves the old category, and the
    // next binding shows that side.
    if (item != nullptr && item->getLinkItemData() != nullptr)
        item->getLinkItemData()->setCategory(kTurned);
}

void MenuShopPlayerPack::onFlip2(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "node1", true);
    ui::showControl(item, "node2", false);
    ui::showControl(item, "btnFlipBack", false);
}

// The detail and buy buttons return only now, with the face at rest, in the same way as onFlip1End
// brings in the button to flip back.
void MenuShopPlayerPack::onFlip2End(engine::Node* cell) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    ui::showControl(item, "btnPackDetail", true);
    ui::showControl(item, "btnBuy", true);
    if (item != nullptr && item->getLinkItemData() != nullptr)
        item->getLinkItemData()->setCategory(kFront);
}

void MenuShopPlayerPack::keepReply(kickvale::transport::buyPackage::Response& reply,
                                   ks::structRewards& rewards) {
    auto& team = GlobalData::sharedGlobalData()->getUserTeam().Players;
    // A player whose key is already in the team is overwritten, not added twice. This copy has to
    // come before the move below, which takes the players out of the reply.
    for (const auto& entry : reply.Players) team[entry.first] = entry.second;
    // The reward screen takes the reply's own players: one copy beside the team.
    rewards.Players = std::move(reply.Players);
    // The field is assigned directly and not through its setter, so its presence flag has to be
    // set by hand.
    rewards.__isset.Players = true;
}

}  // namespace ferv
