// The training screen's feed list: its rows, the choice of feed cards by
// hand or automatically, and what the choice allows next.
#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuTrainningShared.h"

namespace ferv {

namespace ks = kickvale::structs;
using namespace trainning;

// Collects the rows first, then clears and fills the grid in one go; without a grid or its
// container nothing changes. The chosen maps are left alone, so onListDataBind can mark earlier
// choices again.
void MenuTrainning::initCardList() {
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    auto addRow = [&rows](int id, int category, int sort, int second) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(id);
        row->setCategory(category);
        row->setSortValue(sort);
        row->setSecondSortValue(second);
        row->append("selected.Visible", false);
        rows.push_back(row);
    };
    for (const auto& entry : data()->getBag()) {
        if (entry.second.Category != ks::CategoryType::Exp) continue;
        addRow(entry.first, kGoodsRow, -1, entry.second.TrainValue);
    }
    const auto& states = data()->getPlayerStates();
    for (const auto& entry : data()->getUserTeam().Players) {
        const ks::Player& card = entry.second;
        // The trained card cannot feed itself, and a card with an entry in the player states is
        // left out whatever bits that entry holds.
        if (card.PlayerId == getPlayerId() || states.count(card.PlayerId) != 0) continue;
        // The second sort value packs three fields into one number: Rank 3, Advance 2 and Level 15
        // give 30000 + 2000 + 15 = 32015. Rank outweighs Advance and Advance outweighs Level as
        // long as Advance stays below 10 and Level below 1000.
        addRow(card.PlayerId, kPlayerRow, card.RankMax,
               card.Rank * 10000 + card.Advance * 1000 + card.Level);
    }
    list->clear();
    list->setAnimationAddType(kNoAddAnimation);
    list->getItemContainer()->setEventHolder(this);
    list->goTop();
    list->addItems(rows, true, true);
}

// Goods and players sit in separate maps, so the same number may be chosen in both without a
// clash.
bool MenuTrainning::isChosen(int category, int id) const {
    return category == kGoodsRow ? chosenGoods_.count(id) != 0 : chosenPlayers_.count(id) != 0;
}

// Works the exp and the cost out from the current data. The result is stored with the choice, so
// getExpInc and getMoneyCost just add up stored values. An id no longer in the bag or the team
// gives a default ExpAndCost.
ExpAndCost MenuTrainning::valueOf(int category, int id) {
    ExpAndCost value;
    if (category == kGoodsRow) {
        auto& bag = data()->getBag();
        auto goods = bag.find(id);
        if (goods == bag.end()) return value;
        value.exp = goods->second.TrainValue;
        value.cost = caulateGoodsExpPrice(goods->second.TrainValue);
        return value;
    }
    auto& players = data()->getUserTeam().Players;
    auto card = players.find(id);
    if (card == players.end()) return value;
    value.exp = caulatePlayerExpSupply(card->second.Rank, card->second.Level);
    value.cost = caulatePlayerExpPrice(card->second.Rank, card->second.Level);
    return value;
}

// A row carries just an id and a category, so the card is looked up again here, and its marks come
// from the chosen maps instead of from what the cell showed before.
void MenuTrainning::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const int id = row->getGUID();
    if (row->getCategory() == kGoodsRow) {
        auto& bag = data()->getBag();
        auto goods = bag.find(id);
        if (goods != bag.end()) {
            ui::showControl(cell, "nodeGirl", true);
            ui::showControl(cell, "nodePlayer", false);
            MenuStorage::setGoodsCard(this, cell->getControlByName("nodeGirl"), goods->second);
        }
    } else {
        auto& players = data()->getUserTeam().Players;
        auto card = players.find(id);
        if (card != players.end()) {
            ui::showControl(cell, "nodePlayer", true);
            ui::showControl(cell, "nodeGirl", false);
            MenuStorage::setPlayerCard(this, cell->getControlByName("nodePlayer"), card->second,
                                       false, false, false, false);
        }
    }
    const bool chosen = isChosen(row->getCategory(), id);
    ui::showControl(cell, "selected", chosen);
    // A chosen row stays enabled even when no more cards may be chosen, so that it can be taken
    // back.
    ui::showControl(cell, "disable", !chosen && !canChooseMore_);
}

void MenuTrainning::recompute(bool withBar) {
    ks::Player* player = target();
    if (player == nullptr) return;
    // caulateNewLevel takes newExp_ by reference and leaves in it what remains after the
    // level-ups. With needs of 100 and 150 at levels 1 and 2, a shownExp_ of 30 and 120 from the
    // cards make 150: level 2 with 50 left. Counting starts from the player's real level, so
    // taking a card back lowers the preview again.
    newExp_ = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_);
    const int level = caulateNewLevel(player->Rank, player->Level, newExp_);
    // Depends on the size of the chosen maps, so they must be changed before recompute is called.
    setChooseMoreCard(level < caulateMaxLevel(player->Rank) && getChoosedCardNum() < kMaxCards,
                      false);
    if (level != newLevel_) {
        newLevel_ = level;
        levelUpPreview();
    }
    if (withBar) {
        updateExpBar();
        setCardNumAndCost();
    }
}

void MenuTrainning::onSelectTrainningCard(engine::Ref* sender, unsigned) {
    if (busy_) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::findParentZelkItem(button);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    const int id = row->getGUID();
    const int category = row->getCategory();
    lastChosenId_ = id;
    lastChosenCategory_ = category;
    ChoiceMap& choices = category == kGoodsRow ? chosenGoods_ : chosenPlayers_;
    engine::Node* selected = cell->getControlByName("selected");
    if (selected != nullptr && selected->isVisible()) {
        selected->setVisible(false);
        choices.erase(id);
    } else {
        if (!canChooseMore_) return;
        if (category == kGoodsRow) QuorvelLib::ZelkTutorial::setTutorialParam("HasSelectGirl", 1);
        choices[id] = valueOf(category, id);
        if (selected != nullptr) selected->setVisible(true);
        ui::showControl(cell, "disable", false);
    }
    // The mark and the map are changed before this call, because setChooseMoreCard skips rows
    // whose mark is visible.
    recompute(true);
    if (detailPopup_ != nullptr) {
        if (engine::Node* anchor = detailPopup_->getControlByName("btnNode")) {
            const engine::Vec2 origin = cell->convertToWorldSpace(engine::Vec2(0, 0));
            // Centers the anchor on the cell, 10 above its origin: a cell at x 200 with a width of
            // 120 puts it at x 260.
            anchor->setPosition(
                engine::Vec2(origin.x + cell->getContentSize().width * 0.5f, origin.y + 10.f));
        }
        if (detailPopup_->getParent() == nullptr) addChild(detailPopup_);
        detailPopup_->playActionWithTimes("show", 1);
    }
}

void MenuTrainning::setChooseMoreCard(bool flag, bool force) {
    if (flag == canChooseMore_ && !force) return;
    canChooseMore_ = flag;
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    for (const auto& row : list->getItemContainer()->getItemDatas()) {
        QuorvelLib::ZelkItem* cell = row->getLinkItem();
        // A row without a cell gets its state later, when onListDataBind reads canChooseMore_.
        if (cell == nullptr) continue;
        engine::Node* selected = cell->getControlByName("selected");
        if (selected != nullptr && selected->isVisible()) continue;
        ui::showControl(cell, "disable", !flag);
    }
}

// Adds player cards in list order to those chosen by hand, which stay chosen. Goods are not picked
// here, but the exp of goods already chosen counts through getExpInc.
void MenuTrainning::onAutoChoose(engine::Ref* sender) {
    ks::Player* player = target();
    if (player == nullptr || busy_) return;
    const int userLevel = data()->getUserbase().Level;
    if (userLevel < player->Level) {
        showMessage(kAutoLevelText);
        return;
    }
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    int count = static_cast<int>(chosenPlayers_.size());
    const auto rows = list->getItemContainer()->getItemDatas();
    auto& players = data()->getUserTeam().Players;
    for (const auto& row : rows) {
        if (!canChooseMore_) break;
        if (row->getCategory() != kPlayerRow) continue;
        if (row->getState() == QuorvelLib::ITEM_STATE_DELETING ||
            row->getState() == QuorvelLib::ITEM_STATE_DELETED)
            continue;
        // Ends at the first such row instead of skipping it, which relies on the list running from
        // low to high sort values. The message appears just when no player card is chosen at all.
        if (row->getSortValue() > kAutoRankMax) {
            if (count == 0) {
                showRiseUpMsg(dynamic_cast<engine::Node*>(sender), ui::textOf(kAutoNothingText),
                              RiseUpMsgText, false);
                return;
            }
            break;
        }
        const int id = row->getGUID();
        if (players.count(id) == 0 || chosenPlayers_.count(id) != 0) continue;
        const ExpAndCost value = valueOf(kPlayerRow, id);
        int total = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_ +
                                     static_cast<float>(value.exp));
        const int need = caulateLevelUpNeedExp(player->Rank, player->Level);
        const int level = caulateNewLevel(player->Rank, player->Level, total);
        if (player->Level == userLevel && total >= need) break;
        // With userLevel 20 and two cards chosen, a third that would lift the player to 21 is left
        // out and the choice ends; with none chosen, this test lets the card through. The return
        // skips the update after the loop, so the bar and the cost are updated here.
        if (count > 0 && level > userLevel) {
            updateExpBar();
            setCardNumAndCost();
            return;
        }
        chosenPlayers_[id] = value;
        if (QuorvelLib::ZelkItem* cell = row->getLinkItem()) {
            ui::showControl(cell, "selected", true);
            ui::showControl(cell, "disable", false);
            if (count == 0) {
                if (engine::Node* button = cell->getControlByName("btnTrainningCard"))
                    regeisterControl("btnTrainningCard", button);
                QuorvelLib::ZelkTutorial::setTutorialParam("HasAutoChoose", 1);
            }
        }
        // Refreshes canChooseMore_ for the next round; the bar and the cost wait until the choice
        // has ended.
        recompute(false);
        ++count;
    }
    if (count > 0) {
        updateExpBar();
        setCardNumAndCost();
    }
}

}  // namespace ferv
