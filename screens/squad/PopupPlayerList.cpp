/*
 * Fills a card list with the players offered for a position, or with the captain's candidates, and
 * places it next to an anchor node. The constructor loads the popup and registers the bind handler
 * once; show may then be called repeatedly and hide only detaches the popup. Rows carry a player's
 * id rather than the player, and onPlayerListDataBind looks that id up in the team given to the
 * last show. That team must therefore outlive the displayed rows.
 */
#include "screens/squad/PopupPlayerList.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Scene.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::ScreenMetrics;
using QuorvelLib::ZelkItemData;
using QuorvelLib::ZelkItemDataPtr;

constexpr int kSuitedText = 505;
constexpr int kUnsuitedText = 506;
constexpr int kNoAddAnimation = -1;

// Compares the first sort value and uses the second to break ties: (5,10), (4,99), (5,12) becomes
// (5,12), (5,10), (4,99). Rows equal in both keep their order because the sort is stable.
void sortDescending(std::vector<ZelkItemDataPtr>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ZelkItemDataPtr& a, const ZelkItemDataPtr& b) {
                         if (a->getSortValue() != b->getSortValue())
                             return a->getSortValue() > b->getSortValue();
                         return a->getSecondSortValue() > b->getSecondSortValue();
                     });
}

ZelkItemDataPtr cardRow(const ks::Player& player) {
    auto row = std::make_shared<ZelkItemData>();
    row->setCCBFile(PopupPlayerList::kRowFile);
    // This id is the row's only link back to the player when its cell is bound.
    row->setGUID(player.PlayerId);
    row->setSortValue(player.RankMax);
    row->setSecondSortValue(player.Level);
    return row;
}

}  // namespace

PopupPlayerList* PopupPlayerList::create(QuorvelLib::Scene* owner) {
    auto* list = new PopupPlayerList(owner);
    list->autorelease();
    return list;
}

PopupPlayerList::PopupPlayerList(QuorvelLib::Scene* owner) : owner_(owner) {
    popup_ = QuorvelLib::Actor::create(kPopupFile, owner);
    if (!popup_) return;
    // Holds the popup while it has no parent, before the first show and after each hide; the
    // destructor releases it.
    popup_->retain();
    auto* cards = popup_->getControlByName<QuorvelLib::ZelkHList>("cardList");
    if (!cards) return;
    if (owner_) owner_->regeisterControl("playerList", cards);
    cards->registerEvent(10242, this, &PopupPlayerList::onPlayerListDataBind);
    ui::prepareList(cards, owner_, ui::ListSetup().withClip(true).animation(kNoAddAnimation));
}

PopupPlayerList::~PopupPlayerList() {
    // Detaches the popup first, since the owner's tree may still hold it and its list has a
    // handler registered on this object.
    hide();
    if (popup_) popup_->release();
}

bool PopupPlayerList::isPlayerFitPos(ks::Player& player, short code) {
    return GlobalData::sharedGlobalData()->isPlayerFitPos(player, code);
}

void PopupPlayerList::show(ks::Userteam* team, ks::TeamFormation& formation, int position,
                           engine::Node* anchor, bool captainMode, const char* title,
                           bool showRemove) {
    if (!team || !popup_) return;
    // Kept as a plain pointer for the bind handler, which can run after show has returned.
    team_ = team;
    engine::Vec2 at;
    float height = 0.f;
    if (anchor) {
        // The anchor's position is relative to its parent, so it is converted to world space
        // before being compared with the screen height limit.
        at = anchor->getParent() ? anchor->getParent()->convertToWorldSpace(anchor->getPosition())
                                 : anchor->getPosition();
        height = anchor->getContentSize().height;
    }
    // The popup is moved half the anchor's height away from it. With a height of 80, an anchor at
    // y 300 opens upwards at 340, and one at y 500 opens downwards at 460.
    if (at.y < kOpenUpBelow) {
        popup_->playActionWithTimes("up", 1);
        popup_->setPosition(engine::Vec2(at.x, at.y + height / 2.f));
    } else {
        popup_->playActionWithTimes("down", 1);
        popup_->setPosition(engine::Vec2(at.x, at.y - height / 2.f));
    }
    // The offset cancels the popup's own x, so the frame stays at one place on screen while the
    // popup follows the anchor. With a design width of 1000 and the anchor at x 200, the offset is
    // 320 and the sum 520.
    if (engine::Node* frame = popup_->getControlByName("popUpFrame"))
        frame->setPosition(engine::Vec2(ScreenMetrics::s_designWidth / 2.f + 20.f - at.x, 0.f));
    ui::setLabelText(popup_, "title", title ? title : "");
    ui::showControl(popup_, "btnRemove", showRemove);
    if (engine::Node* arrow = popup_->getControlByName("arrow"))
        arrow->setScaleX(at.x < ScreenMetrics::s_designWidth / 2.f ? -1.f : 1.f);
    // The popup is attached only while it has no parent, so showing it again without hiding it
    // does not add it twice.
    if (!popup_->getParent() && owner_) {
        if (engine::Node* holder = owner_->getControlByName("popupNode")) holder->addChild(popup_);
    }

    std::vector<ZelkItemDataPtr> rows;
    if (captainMode) {
        for (const auto& entry : formation.TeamPositions.position2players) {
            // Positions without a player and the present captain are no candidates.
            if (entry.second <= 0 || entry.second == formation.Captain) continue;
            auto player = team->Players.find(static_cast<int32_t>(entry.second));
            if (player == team->Players.end()) continue;
            ZelkItemDataPtr row = cardRow(player->second);
            // Fitness for a position plays no part in choosing a captain, so these marks are
            // switched off.
            for (const char* key :
                 {"unsuited.Visible", "smile.Visible", "cry.Visible", "state.Visible"})
                row->append(key, false);
            rows.push_back(row);
        }
        sortDescending(rows);
    } else {
        std::vector<ZelkItemDataPtr> unsuited;
        // Clamped before narrowing, as 65537 would wrap to position 1; isOffered still receives
        // the position as given.
        const short code = static_cast<short>(std::clamp(position, -32768, 32767));
        for (auto& entry : team->Players) {
            ks::Player& player = entry.second;
            if (!MenuReplacePlayer::isOffered(*team, formation, position, player)) continue;
            const bool fits = isPlayerFitPos(player, code);
            ZelkItemDataPtr row = cardRow(player);
            row->append("unsuited.Visible", !fits);
            row->append("cry.Visible", !fits);
            row->append("state.String", ui::textOf(fits ? kSuitedText : kUnsuitedText).c_str());
            if (player.UniqueID == MenuReplacePlayer::kTutorialUniqueId)
                QuorvelLib::ZelkTutorial::s_curScrollTargetGuid = player.PlayerId;
            (fits ? rows : unsuited).push_back(row);
        }
        // Only fitting players are in rows when it is sorted. The unsuited are added afterwards,
        // so they stay behind even when they rank higher.
        sortDescending(rows);
        rows.insert(rows.end(), unsuited.begin(), unsuited.end());
    }
    auto* cards = popup_->getControlByName<QuorvelLib::ZelkHList>("cardList");
    if (!cards) return;
    // The list is reused between calls, so the previous rows are dropped and the scroll position
    // reset before the new ones go in.
    cards->clear(false);
    cards->goLeft();
    cards->addItems(rows, false, false);
}

void PopupPlayerList::hide() {
    if (popup_ && popup_->getParent()) popup_->removeFromParent();
}

void PopupPlayerList::onPlayerListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    ZelkItemData* row = cell ? cell->getLinkItemData() : nullptr;
    if (!row || !team_) return;
    auto player = team_->Players.find(row->getGUID());
    // A player who has left the team since the rows were built is not found, and the cell is left
    // as it is.
    if (player == team_->Players.end()) return;
    auto* scene = dynamic_cast<QuorvelLib::Scene*>(owner_);
    MenuStorage::setPlayerCard(scene, cell->getControlByName("card"), player->second, false, false,
                               false, false);
    // The tutorial player's button is registered here because its cell is at hand only during
    // binding.
    if (player->second.UniqueID == MenuReplacePlayer::kTutorialUniqueId && owner_) {
        if (engine::Node* button = cell->getControlByName("btnSelectCard"))
            owner_->regeisterControl("BackHem", button);
    }
}

}  // namespace ferv
