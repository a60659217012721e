/*
 * Shows the cards of the user's team in a grid, each with a state mark and one info line chosen by
 * a shared mode. Opening sends a background call for the player states; a successful reply is
 * stored in GlobalData before the grid is built. Grid rows carry just a card id and a sort value,
 * so binding a cell looks the card up again in the team. The id also travels as the button tag to
 * the tap handler, which remembers it so that the next rebuild can scroll back to that card.
 */
#include "screens/squad/MenuUpdatePlayers.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "getUserPlayerState_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kRowBound = 10242;
constexpr int kNoAddAnimation = -1;
constexpr int kUsingMask = 0x0F;
constexpr int kTrainingBit = 0x10;
constexpr int kLockedBit = 0x20;
constexpr int kLevelTypeText = 440;
constexpr int kFlairTypeText = 1531;
// Indexed by infoMode_, with one timeline for each mode. A larger kInfoModes needs a further name
// here, or the new entry would be a null pointer.
const char* const kInfoTimelines[MenuUpdatePlayers::kInfoModes] = {"info2", "info3", "info6"};

void paintLabel(QuorvelLib::NodeContainer* cell, const char* name, const engine::Color3B& color) {
    if (engine::Node* label = cell->getControlByName(name)) label->setColor(color);
}

// A card without a stored state counts as 0, which gives it no mark.
int stateOf(int playerId) {
    const auto& states = GlobalData::sharedGlobalData()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

}  // namespace

bool MenuUpdatePlayers::onInit() {
    loadCCB(kLayoutFile);
    if (auto* grid = getControlByName<QuorvelLib::ZelkGrid>("cardGrid"))
        grid->registerEvent(kRowBound, this, &MenuUpdatePlayers::onListDataBind);
    tr::getUserPlayerState::Request request;
    fillEnvelope(request);
    sendBackgroundCall(kGetPlayerStates, request);
    return true;
}

void MenuUpdatePlayers::onEnterExt() {
    MenuCommon::onEnterExt();
    // The growth screens change levels, ranks and states of the cards.
    if (statesLoaded_) buildGrid();
}

void MenuUpdatePlayers::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUpdatePlayers::onBack);
    registerMenuEventHandle("onSwitchInfo", &MenuUpdatePlayers::onSwitchInfo);
    registerControlEventHandle("onCardPlayer", &MenuUpdatePlayers::onCardPlayer);
}

void MenuUpdatePlayers::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kGetPlayerStates)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::getUserPlayerState::Response reply;
    if (!readReplyUnlocked(record, reply) || reply.Result != 0) return;
    GlobalData::sharedGlobalData()->setPlayerStates(reply.PlayersState);
    statesLoaded_ = true;
    buildGrid();
}

void MenuUpdatePlayers::solveFailed(HttpResponce* record) {
    if (!isReplyOf(record, kGetPlayerStates)) {
        MenuCommon::solveFailed(record);
        return;
    }
    // The grid never waits on the states: it shows those already held.
    statesLoaded_ = true;
    buildGrid();
}

void MenuUpdatePlayers::solveCanceled(HttpResponce* record) {
    if (!isReplyOf(record, kGetPlayerStates)) {
        MenuCommon::solveCanceled(record);
        return;
    }
    statesLoaded_ = true;
    buildGrid();
}

void MenuUpdatePlayers::buildGrid() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto& players = data->getUserTeam().Players;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (auto& entry : players) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The row keeps the id and not a pointer to the card, so a cell bound later finds the
        // card's present data, or finds that it has left the team.
        row->setGUID(entry.second.PlayerId);
        row->setSortValue(data->getPlayerSortValue(entry.second));
        rows.push_back(row);
    }
    grid->setColsCount(kColumns);
    ui::prepareList(grid, this, ui::ListSetup().clear().withClip(true).animation(kNoAddAnimation));
    grid->addItems(rows, true, false);
    // The card opened last may have left the team in the meantime, and the id is -1 until a card
    // is tapped; in both cases the grid starts at the top.
    if (lastPlayerId_ >= 0 && players.count(lastPlayerId_) != 0)
        grid->scrollToItem(lastPlayerId_);
    else
        grid->goTop();
}

void MenuUpdatePlayers::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    auto& players = GlobalData::sharedGlobalData()->getUserTeam().Players;
    auto held = players.find(row->getGUID());
    if (held == players.end()) return;
    ks::Player& player = held->second;
    if (QuorvelLib::Actor* card = MenuStorage::setPlayerCard(
            this, cell->getControlByName("nodeCard"), player, false, false, false, false)) {
        // onCardPlayer reads the card id from this tag, as the tap hands over nothing but the
        // button.
        if (engine::Node* button = card->getControlByName("btnCardPlayer"))
            button->setTag(player.PlayerId);
    }
    // At most one mark shows, in the order in use, training, locked. A state of 0x31 has bits of
    // all three and shows just "using"; 0x30 shows "training" and 0x20 shows "locked".
    const int state = stateOf(player.PlayerId);
    const bool inUse = (state & kUsingMask) != 0;
    const bool training = !inUse && (state & kTrainingBit) != 0;
    const bool locked = !inUse && !training && (state & kLockedBit) != 0;
    ui::showControl(cell, "mask", false);
    ui::showControl(cell, "using", inUse);
    ui::showControl(cell, "training", training);
    ui::showControl(cell, "locked", locked);
    fillInfo(cell, player.PlayerId);
}

// Both the binding of a cell and the mode switch come through here, so a cell looks the same
// whichever of them filled it last.
void MenuUpdatePlayers::fillInfo(QuorvelLib::ZelkItem* cell, int playerId) {
    GlobalData* data = GlobalData::sharedGlobalData();
    auto& players = data->getUserTeam().Players;
    auto held = players.find(playerId);
    if (held == players.end()) return;
    ks::Player& player = held->second;
    cell->playActionWithTimes(kInfoTimelines[infoMode_], 1);
    const engine::Color3B white(255, 255, 255);
    switch (infoMode_) {
        case 0: {
            ui::setLabelText(cell, "type", ui::textOf(kLevelTypeText));
            ui::setLabelText(cell, "level", std::to_string(player.Level));
            // Red marks a card that has reached the user's own level: with the user at 30, a card
            // at 30 is red and one at 29 is white.
            const bool atUser = player.Level >= data->getUserbase().Level;
            paintLabel(cell, "level", atUser ? engine::Color3B(255, 0, 0) : white);
            break;
        }
        case 1:
            MenuStorage::setCardRank(this, cell->getControlByName("nodeRank"), player.Rank,
                                     player.RankMax, false, false);
            break;
        default:
            ui::setLabelText(cell, "type", ui::textOf(kFlairTypeText));
            ui::setLabelText(cell, "level", std::to_string(data->getPlayerFlair(player)));
            // The level view may have left this same label red, so the colour is set back here.
            paintLabel(cell, "level", white);
            break;
    }
}

void MenuUpdatePlayers::onSwitchInfo(engine::Ref*) {
    // The modes run 0, 1, 2 and back to 0, which keeps infoMode_ a valid index into
    // kInfoTimelines.
    infoMode_ = (infoMode_ + 1) % kInfoModes;
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    for (const auto& row : grid->getItemContainer()->getItemDatas()) {
        // Rows without a cell are passed over. They need no update, because fillInfo reads the
        // current mode when their cell is bound.
        if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) fillInfo(cell, row->getGUID());
    }
}

void MenuUpdatePlayers::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // Stored before the growth screens open, since buildGrid needs it on the return.
    lastPlayerId_ = button->getTag();
    MenuPlayerUpdate::EnterPlayerUpdateMenu(this, lastPlayerId_);
}

void MenuUpdatePlayers::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
