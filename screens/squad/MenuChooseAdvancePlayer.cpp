/*
 * Lists the team's cards that can serve as material for advancing one card and hands the chosen
 * one to whoever opened the picker. The list is built once, in onInit, from s_targetPlayerId and
 * usedPlayers_, so both must be set before then to count. A tap on a card goes through
 * onCardPlayer to selectedRow_; onOk turns that row into selectPlayerId_, runs the callback and
 * leaves.
 */
#include "screens/squad/MenuChooseAdvancePlayer.h"

#include <algorithm>
#include <memory>

#include "advanceItem_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/CardPickRows.h"
#include "screens/squad/MenuAdvance.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kRowBound = 10242;
constexpr int kNoAddAnimation = -1;
constexpr int kColumns = 4;
constexpr float kRowInterval = 30.f;
constexpr float kReverseSpace = 20.f;
constexpr int kNoCardTitle = 134;
constexpr int kNoCardText = 135;
constexpr int kCloseButton = 40;

}  // namespace

// Shared by all instances, so it can be set before the screen is created; -1 stands for no target.
int32_t MenuChooseAdvancePlayer::s_targetPlayerId = -1;

bool MenuChooseAdvancePlayer::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The bind handler is registered before initPlayers adds rows, so the first rows reach it too.
    if (auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grid"))
        grid->registerEvent(kRowBound, this, &MenuChooseAdvancePlayer::onListDataBind);
    initPlayers();
    playActionWithTimes("fadein", 1);
    return true;
}

void MenuChooseAdvancePlayer::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChooseAdvancePlayer::onBack);
    registerMenuEventHandle("onCardDetail", &MenuChooseAdvancePlayer::onCardDetail);
    registerMenuEventHandle("onOk", &MenuChooseAdvancePlayer::onOk);
    registerControlEventHandle("onCardPlayer", &MenuChooseAdvancePlayer::onCardPlayer);
}

void MenuChooseAdvancePlayer::initPlayers() {
    GlobalData* data = GlobalData::sharedGlobalData();
    auto& players = data->getUserTeam().Players;
    auto target = players.find(s_targetPlayerId);
    // Without a target there is nothing to match against, so the picker shows its empty state, in
    // which onOk simply closes it.
    if (target == players.end()) {
        ui::showControl(this, "empty", true);
        return;
    }
    const ks::structAdvanceItem* step = MenuAdvance::stepFor(target->second.Advance);
    if (step == nullptr) return;
    const auto& states = data->getPlayerStates();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (auto& entry : players) {
        ks::Player& card = entry.second;
        // A card with any state entry is in use somewhere and never material.
        if (card.PlayerId == target->second.PlayerId || card.UniqueID != target->second.UniqueID ||
            card.Rank < step->MinRankNeed || states.count(card.PlayerId) != 0 ||
            std::find(usedPlayers_.begin(), usedPlayers_.end(), card.PlayerId) !=
                usedPlayers_.end())
            continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        data->setPlayerCardData(card, row.get(), "");
        for (const char* key : {"btnDetail.Visible", "selected.Visible", "using.Visible",
                                "training.Visible", "locked.Visible"})
            row->append(key, false);
        // The GUID is how a row leads back to its card: onOk reads it as the chosen player's id.
        row->setGUID(card.PlayerId);
        row->setSortValue(data->getPlayerSortValue(card));
        rows.push_back(row);
    }
    // Set in both directions, since onOk reads this node's visibility to tell an empty picker from
    // one where no card was chosen.
    ui::showControl(this, "empty", rows.empty());
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grid");
    if (rows.empty() || grid == nullptr || grid->getItemContainer() == nullptr) return;
    grid->setReverseSpaceSize(kReverseSpace);
    grid->clear();
    grid->setColsCount(kColumns);
    grid->setRowInterval(kRowInterval);
    grid->setWithClip(true);
    grid->setAnimationAddType(kNoAddAnimation);
    grid->getItemContainer()->setEventHolder(this);
    grid->goTop();
    grid->addItems(rows, true, false);
}

void MenuChooseAdvancePlayer::onCardPlayer(engine::Ref* sender, unsigned) {
    // The tap lands on a control inside the row, so the row is searched for among its parents.
    // Without one the selection stays as it was.
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    cardpick::choose(selectedRow_, row);
}

void MenuChooseAdvancePlayer::onCardDetail(engine::Ref* sender) { cardpick::showDetailOf(sender); }

void MenuChooseAdvancePlayer::onOk(engine::Ref*) {
    engine::Node* empty = getControlByName("empty");
    if (empty != nullptr && empty->isVisible()) {
        ui::setTouch(false);
        QuorvelLib::Director::popScene();
        return;
    }
    // With cards on offer but none chosen, the user is told so and the picker stays open, without
    // running the callback.
    if (selectedRow_ == nullptr) {
        ConfirmDialog::confirm(ui::textOf(kNoCardTitle).c_str(), ui::textOf(kNoCardText).c_str(),
                               kCloseButton, nullptr, 0, 0);
        return;
    }
    selectPlayerId_ = selectedRow_->getGUID();
    // The id is stored first because the callback receives this screen and can read it from there.
    // The call comes before popScene, while the picker is still the running scene.
    callCallBack(kSelectCallback, this);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Leaves without the callback, so a card picked but not confirmed is not reported.
void MenuChooseAdvancePlayer::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
