/*
 * Builds two card grids from the user's team, marks one tapped row as the choice, and hands that
 * choice to whoever opened the screen. onInit() reads each card's state bits once to sort it into
 * a grid and set its badges. A tap goes through onCardPlayer(), which reads the state again before
 * it records the row in selected_. onOk() turns the row into an id and runs the callback before
 * the scene is popped, so setCallback() has to be called before the user confirms.
 */
#include "screens/squad/MenuChoosePlayerCard.h"

#include <memory>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/CardPickRows.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

constexpr int kRowBound = 10242;
// The two masks test separate parts of one state value. For example, 0x12 has a bit under
// kUsingMask and also kTrainingBit, so such a card counts as in use and as training.
constexpr int kUsingMask = 0x0F;
constexpr int kTrainingBit = 0x10;
constexpr int kNoCardTitle = 134;
constexpr int kNoCardText = 143;
constexpr const char* kSelectCallback = "selectplayer";

int stateOf(int playerId) {
    // A card without an entry has state 0, which passes neither mask and so lands in the second
    // grid with no badge. find() is used so that a lookup adds no entry.
    const auto& states = GlobalData::sharedGlobalData()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

}  // namespace

bool MenuChoosePlayerCard::onInit() {
    loadCCB(kLayoutFile);
    auto* first = getControlByName<QuorvelLib::ZelkCheckBox>("btnFT");
    auto* others = getControlByName<QuorvelLib::ZelkCheckBox>("btnSub");
    if (first != nullptr) first->setLinkTab(getControlByName("n0"));
    if (others != nullptr) others->setLinkTab(getControlByName("n1"));
    if (first != nullptr) first->setCheckedNoEvent(true);
    auto* gridFT = getControlByName<QuorvelLib::ZelkGrid>("gridFT");
    auto* gridSub = getControlByName<QuorvelLib::ZelkGrid>("gridSub");
    for (QuorvelLib::ZelkGrid* grid : {gridFT, gridSub})
        if (grid != nullptr)
            grid->registerEvent(kRowBound, this, &MenuChoosePlayerCard::onListDataBind);
    setShouldRenderParent(true);

    GlobalData* data = GlobalData::sharedGlobalData();
    const int userLevel = data->getUserbase().Level;
    std::vector<QuorvelLib::ZelkItemDataPtr> inUse, rest;
    for (auto& entry : data->getUserTeam().Players) {
        ks::Player& card = entry.second;
        const int state = stateOf(card.PlayerId);
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        data->setPlayerCardData(card, row.get(), "");
        row->append("btnDetail.Visible", false);
        row->append("selected.Visible", false);
        const bool using_ = (state & kUsingMask) != 0;
        row->append("using.Visible", using_);
        // The training badge gives way to the using badge, while the lock follows the training bit
        // alone. State 0x12 shows using and locked; 0x10 shows training and locked.
        row->append("training.Visible", !using_ && (state & kTrainingBit) != 0);
        row->append("locked.Visible", (state & kTrainingBit) != 0);
        row->append("level.String", std::to_string(card.Level).c_str());
        // White needs a card level strictly below the user's. At user level 30, a level 29 card is
        // white and a level 30 card is red.
        row->append("level.Color", userLevel > card.Level ? engine::Color3B(255, 255, 255)
                                                          : engine::Color3B(255, 0, 0));
        row->setGUID(card.PlayerId);
        row->setSortValue(data->getPlayerSortValue(card));
        (using_ ? inUse : rest).push_back(row);
    }
    const std::pair<QuorvelLib::ZelkGrid*, std::vector<QuorvelLib::ZelkItemDataPtr>*> grids[] = {
        {gridFT, &inUse}, {gridSub, &rest}};
    for (const auto& grid : grids) {
        // A layout without one of the grids still opens; the rows meant for that grid are dropped.
        if (grid.first == nullptr || grid.first->getItemContainer() == nullptr) continue;
        grid.first->getItemContainer()->setEventHolder(this);
        grid.first->goTop();
        grid.first->addItems(*grid.second, true, false);
    }
    return true;
}

void MenuChoosePlayerCard::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChoosePlayerCard::onBack);
    registerMenuEventHandle("onCardDetail", &MenuChoosePlayerCard::onCardDetail);
    registerMenuEventHandle("onStore", &MenuChoosePlayerCard::onStore);
    registerMenuEventHandle("onFirstTeam", &MenuChoosePlayerCard::onFirstTeam);
    registerMenuEventHandle("onOk", &MenuChoosePlayerCard::onOk);
    registerControlEventHandle("onCardPlayer", &MenuChoosePlayerCard::onCardPlayer);
}

void MenuChoosePlayerCard::setCallback(const std::string& name, Callback callback) {
    callbacks_[name] = std::move(callback);
}

void MenuChoosePlayerCard::onCardPlayer(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (row == nullptr) return;
    // A card in a training room stays where it is.
    if ((stateOf(row->getGUID()) & kTrainingBit) != 0) return;
    cardpick::choose(selected_, row);
}

void MenuChoosePlayerCard::onCardDetail(engine::Ref* sender) { cardpick::showDetailOf(sender); }

void MenuChoosePlayerCard::onOk(engine::Ref*) {
    // Without a choice the dialog is shown and the screen stays open, with no callback run.
    if (selected_ == nullptr) {
        ConfirmDialog::confirm(ui::textOf(kNoCardTitle).c_str(), ui::textOf(kNoCardText).c_str(),
                               40, nullptr, 0, 0);
        return;
    }
    // The id is stored first because the callback receives only this screen and may ask it for
    // getSelectPlayerId(). An empty std::function would throw if called, hence the second test.
    selectPlayerId_ = selected_->getGUID();
    auto callback = callbacks_.find(kSelectCallback);
    if (callback != callbacks_.end() && callback->second) callback->second(this);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Leaving this way runs no callback, so the opener hears nothing of a row that was marked but not
// confirmed.
void MenuChoosePlayerCard::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
