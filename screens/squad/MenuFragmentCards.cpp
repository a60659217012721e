// The fragments screen's two card tabs: the clone list of the footballers
// the user owns, and the grid of players that may be split into fragments.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "copyPlayer_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "disassemblyPlayers_types.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuFragment.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using QuorvelLib::ZelkItemData;
using QuorvelLib::ZelkItemDataPtr;

constexpr const char* kCardFace = "res/uis/card/CardPlayer.ccbi";
constexpr int kColumns = 4;
constexpr float kRowSpacing = 15.f;
constexpr int kNoAddAnimation = -1;
constexpr int kLevelText = 440;
constexpr int kNothingChosenText = 206;
constexpr int kSplitTitleText = 207;
constexpr int kSplitAskText = 208;

// The pointer goes into the team map itself, so it must not be kept past the removal of that card.
// An id that is not in the team gives nullptr, which the callers use to drop stale ids and the -1
// of an empty detail.
ks::Player* teamPlayer(int id) {
    auto& players = ui::data()->getUserTeam().Players;
    auto found = players.find(id);
    return found == players.end() ? nullptr : &found->second;
}

// A sender that is null or not a node gives -1, because the dynamic_cast then yields null.
int senderTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

// The two label classes are tried in turn because the color is set through the concrete type. A
// null node or another kind of node is left as it is.
void paintLabel(engine::Node* label, const engine::Color3B& color) {
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setColor(color);
    else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label))
        bm->setColor(color);
}

}  // namespace

// ---- Cloning ------------------------------------------------------------------------------

void MenuFragment::initCloneList() {
    // The previews also serve as the duplicate check in the loop below, so they must start empty.
    // With old entries left in, their footballers would be skipped and get no row.
    clonePreviews_.clear();
    std::vector<ZelkItemDataPtr> rows;
    // The team is keyed by card, so the first card of a footballer is the
    // one with the lowest id.
    for (auto& entry : ui::data()->getUserTeam().Players) {
        const ks::Player& card = entry.second;
        // The previews are keyed by UniqueID, not by card id. If cards 10 and 12 both have
        // UniqueID 7, card 10 makes the row and card 12 is skipped.
        if (clonePreviews_.count(card.UniqueID)) continue;
        // This is a copy, so the resets below change only the preview and not the card the user
        // owns.
        ks::Player preview = card;
        preview.__set_Rank(0);
        preview.__set_Level(1);
        preview.__set_Advance(0);
        clonePreviews_[card.UniqueID] = preview;

        auto row = std::make_shared<ZelkItemData>();
        row->setCCBFile(kFragmentRowFile);
        row->setGUID(card.UniqueID);
        row->setSortValue(card.Joker);
        row->append("#animation", "clone");
        row->append("name.String", card.Name.c_str());
        row->append("jokers.String", std::to_string(card.Joker).c_str());
        // Both buttons carry the footballer's UniqueID rather than a card id. onClone reads it
        // back from the tag and sends it as it is.
        row->append("btnCloneDetail.Tag", card.UniqueID);
        row->append("btnClone.Tag", card.UniqueID);
        ZelkItemData face;
        face.setCCBFile(kCardFace);
        ui::data()->setPlayerCardData(clonePreviews_[card.UniqueID], &face, "");
        face.append("btnCardPlayer.Visible", false);
        row->append<ZelkItemData>("playerCard.Item", face);
        rows.push_back(row);
    }
    fillList(list("list3"), rows, true);
}

// Only asks the server for the clone. The team and the general fragments change in onCloned, once
// the reply is there.
void MenuFragment::onClone(engine::Ref* sender) {
    tr::copyPlayer::Request request;
    fillEnvelope(request);
    request.__set_UniqueID(senderTag(sender));
    sendStandardCall(kCopyPlayer, request);
}

void MenuFragment::onCloned(HttpResponce* record) {
    tr::copyPlayer::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return;
    // The single new card is wrapped as rewards, so it can go through the same insert and the same
    // pushRewards call as the result of a split.
    ks::structRewards rewards;
    rewards.Players[reply.PlayerGot.PlayerId] = reply.PlayerGot;
    ui::data()->insertRewardsToUserBase(rewards);
    // The reply holds the new total of general fragments, not the amount spent, so it replaces the
    // old number.
    ui::data()->setGeneralFragNum(reply.Joker);
    showGeneralFragNum();
    // Index 3 is the split tab. The new card may be material there, so the grid built earlier no
    // longer matches the team.
    tabDirty_[3] = true;
    pushRewards(rewards);
}

// ---- Splitting ----------------------------------------------------------------------------

void MenuFragment::initSplitGrid() {
    QuorvelLib::ZelkGrid* grid = splitGrid();
    if (!grid || !grid->getItemContainer()) return;
    const auto& states = ui::data()->getPlayerStates();
    std::vector<ZelkItemDataPtr> rows;
    for (auto& entry : ui::data()->getUserTeam().Players) {
        // A card with any state entry, even 0, is never material.
        if (states.count(entry.first)) continue;
        auto row = std::make_shared<ZelkItemData>();
        row->setCCBFile(kSplitRowFile);
        row->setGUID(entry.first);
        row->setCategory(0);
        row->setSortValue(ui::data()->getPlayerSortValue(entry.second));
        rows.push_back(row);
    }
    grid->setColsCount(kColumns);
    grid->setRowInterval(kRowSpacing);
    ui::prepareList(grid, this, ui::ListSetup().clear().withClip(true).animation(kNoAddAnimation));
    grid->goTop();
    grid->addItems(rows, true, true);
    ui::showControl(this, "empty4", rows.empty());
}

// Fills one cell from its row data, which holds little more than the card id. The card itself is
// looked up in the team at bind time, and a cell whose card is gone is left untouched.
void MenuFragment::onGridDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    ZelkItemData* row = cell ? cell->getLinkItemData() : nullptr;
    ks::Player* player = row ? teamPlayer(row->getGUID()) : nullptr;
    if (!player) return;
    const int guid = row->getGUID();
    auto* actor = cell->getControlByName<QuorvelLib::Actor>("cardActor");
    if (actor) {
        actor->playActionWithTimes("info2", 1);
        for (const char* name : {"mask", "using", "training", "locked"})
            ui::showControl(actor, name, false);
        QuorvelLib::Actor* card = MenuStorage::setPlayerCard(
            this, actor->getControlByName("nodeCard"), *player, false, false, false, false);
        // onCardPlayer learns from this tag which card was tapped.
        if (engine::Node* button = card ? card->getControlByName("btnCardPlayer") : nullptr)
            button->setTag(guid);
        ui::setLabelText(actor, "type", ui::textOf(kLevelText));
        ui::setLabelText(actor, "level", std::to_string(player->Level));
        // The comparison is strict. For a user of level 10, a card of level 9 is white and a card
        // of level 10 is already red.
        const bool below = player->Level < ui::data()->getUserbase().Level;
        paintLabel(actor->getControlByName("level"),
                   below ? engine::Color3B{255, 255, 255} : engine::Color3B{255, 0, 0});
    }
    // Both marks come from the members and not from the row, so a choice survives a rebuild of the
    // grid, which does not clear playersToSplit_.
    ui::showControl(cell, "selected", playersToSplit_.count(guid) != 0);
    ui::showControl(cell, "btnDetail", guid == detailCardId_);
}

// Updates just the two marks that a tap can change, without binding the whole cell again. An id
// without a cell, such as -1 before the first tap, is ignored.
void MenuFragment::refreshGridRow(int guid) {
    QuorvelLib::ZelkGrid* grid = splitGrid();
    QuorvelLib::ZelkItem* cell = grid ? grid->getItemByGuid(guid) : nullptr;
    if (!cell) return;
    ui::showControl(cell, "selected", playersToSplit_.count(guid) != 0);
    ui::showControl(cell, "btnDetail", guid == detailCardId_);
}

void MenuFragment::showSplitCount() {
    ui::setLabelText(this, "numCard", std::to_string(playersToSplit_.size()));
}

// One tap does two things: it toggles the card for the split and moves the detail button to it.
// With the detail on 5, a tap on 8 takes the button from 5, leaves the choice of 5 alone and
// selects 8. A second tap on 8 deselects it but keeps its button.
void MenuFragment::onCardPlayer(engine::Ref* sender) {
    const int guid = senderTag(sender);
    if (!teamPlayer(guid)) return;
    const int previous = detailCardId_;
    // Must be set before the previous cell is refreshed, since refreshGridRow compares against it.
    // Otherwise the old cell would keep its button.
    detailCardId_ = guid;
    if (previous != guid) refreshGridRow(previous);
    // erase returns 0 when the card was not chosen, and then it is added. Only the keys of this
    // map matter; the value stays 0.
    if (playersToSplit_.erase(guid) == 0) playersToSplit_[guid] = 0;
    refreshGridRow(guid);
    showSplitCount();
}

// Takes away just the detail button; the card stays chosen if it was.
void MenuFragment::onHideDetailBtn(engine::Ref*) {
    if (detailCardId_ <= 0) return;
    const int hidden = detailCardId_;
    detailCardId_ = -1;
    refreshGridRow(hidden);
}

void MenuFragment::onCardDetail(engine::Ref*) {
    ks::Player* player = teamPlayer(detailCardId_);
    if (!player) return;
    // Remembered for onEnterExt, which checks on return whether this card has gained a state
    // entry.
    openedPlayerId_ = detailCardId_;
    MenuPlayerDetail::showCard(*player);
}

void MenuFragment::onSplitConfirm(engine::Ref* sender) {
    if (playersToSplit_.empty()) {
        showRiseUpMsg(dynamic_cast<engine::Node*>(sender), ui::textOf(kNothingChosenText),
                      RiseUpMsgText, false);
        return;
    }
    const std::string title = ui::textOf(kSplitTitleText);
    const std::string message = ui::textOf(kSplitAskText);
    MessageBox::showYesNo(title.c_str(), message.c_str(), this, &MenuFragment::onSplit, nullptr);
}

// Runs on the yes of the question. The choice is not cleared here, because onSplitDone takes from
// it the cards to remove.
void MenuFragment::onSplit(engine::Ref*) {
    if (playersToSplit_.empty()) return;
    std::vector<int32_t> ids;
    for (const auto& entry : playersToSplit_) ids.push_back(entry.first);
    tr::disassemblyPlayers::Request request;
    fillEnvelope(request);
    request.__set_Players2Disassembly(ids);
    sendStandardCall(kDisassemblyPlayers, request);
}

void MenuFragment::onSplitDone(HttpResponce* record) {
    tr::disassemblyPlayers::Response reply;
    if (!readReply(record, reply)) return;
    // A positive Result brings a message for the user, and any other value but 0 just ends here.
    // In both cases the cards and the choice stay as they were.
    if (reply.Result > 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    if (reply.Result != 0) return;
    // The states are replaced only if the reply carries them, so a reply without the field does
    // not wipe the known ones.
    if (reply.__isset.PlayersState) ui::data()->setPlayerStates(reply.PlayersState);
    QuorvelLib::ZelkGrid* grid = splitGrid();
    // Each card leaves both the grid and the team, and the choice is cleared only after the loop
    // that reads it. The grid is flushed once, after all the deletions.
    for (const auto& entry : playersToSplit_) {
        if (grid) grid->deleteItem(entry.first);
        ui::data()->removePlayer(entry.first);
    }
    playersToSplit_.clear();
    if (grid) grid->flushItemsState();
    ui::data()->insertRewardsToUserBase(reply.RewardGot);
    ui::data()->setGeneralFragNum(reply.Joker);
    ui::showControl(this, "empty4", !grid || grid->getValidItemCount() == 0);
    showSplitCount();
    showGeneralFragNum();
    pushRewards(reply.RewardGot);
}

void MenuFragment::onEnterExt() {
    MenuCommon::onEnterExt();
    const int opened = openedPlayerId_;
    // Reset before the checks, so a later entry without an opened detail does not handle the same
    // card again.
    openedPlayerId_ = -1;
    if (opened < 0 || !teamPlayer(opened) || !ui::data()->getPlayerStates().count(opened)) return;
    // The card went into use while its detail was open: it is no longer
    // material for a split.
    if (playersToSplit_.erase(opened) != 0) showSplitCount();
    QuorvelLib::ZelkGrid* grid = splitGrid();
    if (!grid) return;
    // Only the grid row goes. Unlike after a split, the card stays in the team.
    grid->deleteItem(opened);
    grid->flushItemsState();
    ui::showControl(this, "empty4", grid->getValidItemCount() == 0);
}

}  // namespace ferv
