/*
 * Sets up the training screen for one card and moves it between the cards of the team.
 * Initialisation loads the panels, then setPlayer resets the choice and derives the shown and
 * predicted level and exp from which the labels and bars are drawn. Moving to a neighbouring card
 * runs setPlayer again, so a half-made choice does not carry over. Opening a feed card's detail
 * screen leaves its id behind, and coming back uses that id to drop a card that has gained a state
 * meanwhile.
 */
#include "screens/squad/MenuTrainning.h"

#include "core/base/ScreenHelpers.h"
#include "engine/ParticleSystem.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuTrainningShared.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace ks = kickvale::structs;
using namespace trainning;

// The popup was retained in onInit because it spends most of its time without a parent, so the
// reference is given back here.
MenuTrainning::~MenuTrainning() {
    if (detailPopup_ != nullptr) {
        detailPopup_->removeFromParentAndCleanup(true);
        detailPopup_->release();
    }
}

// Looks the card up anew on each call, since replies replace and remove team entries. The pointer
// must not be kept across a removal, and null means the team no longer holds the card.
ks::Player* MenuTrainning::target() {
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(getPlayerId());
    return held == players.end() ? nullptr : &held->second;
}

QuorvelLib::ZelkGrid* MenuTrainning::cardList() {
    return getControlByName<QuorvelLib::ZelkGrid>("cardList");
}

bool MenuTrainning::onInit() {
    if (!MenuPlayerUpdate::onInit()) return false;
    // The mode is read once, before anything is loaded, because the opening animation, the title
    // and the exp forecast depend on it.
    soulMode_ = getCurMode() == 1;
    QuorvelLib::Actor* content = QuorvelLib::Actor::create(kContentFile, this);
    setContentActor(content);
    if (content != nullptr) {
        // Tutorial pointers find these among the screen's own controls.
        for (const char* name : {"btnTrainning", "cardList", "btnAutoChoose"}) {
            if (engine::Node* node = content->getControlByName(name)) regeisterControl(name, node);
        }
        content->playActionWithTimes(soulMode_ ? "useSoul" : "useCard", 1);
    }
    detailPopup_ = QuorvelLib::Actor::create(kPopupFile, this);
    if (detailPopup_ != nullptr) detailPopup_->retain();
    abilityPanel_ = QuorvelLib::Actor::create(kAbilityFile, this);
    if (engine::Node* holder = content ? content->getControlByName("ability") : nullptr) {
        if (abilityPanel_ != nullptr) holder->addChild(abilityPanel_);
    }
    levelBar_ = QuorvelLib::ZelkItem::create();
    if (levelBar_ != nullptr) {
        levelBar_->loadCCB(kBarFile, this);
        if (engine::Node* holder = content ? content->getControlByName("lvBar") : nullptr)
            holder->addChild(levelBar_);
    }
    if (QuorvelLib::ZelkGrid* list = cardList())
        list->registerEvent(kRowBound, this, &MenuTrainning::onListDataBind);
    // The effect stays stopped until onUpdate restarts it for a level gained.
    if (auto* effect =
            content ? content->getControlByName<engine::ParticleSystem>("effect") : nullptr)
        effect->stopSystem();
    // This comes after the panels and the row event are in place, because it draws into the panels
    // and fills the list.
    setPlayer();
    if (content != nullptr) {
        ui::setLabelText(content, "title", ui::textOf(soulMode_ ? kSoulTitle : kCardTitle));
    }
    return true;
}

void MenuTrainning::registerCallBackFuncs() {
    MenuPlayerUpdate::registerCallBackFuncs();
#ifndef NDEBUG
    // Level cheats exist for test builds only.
    registerMenuEventHandle("onLevelCheatUp", &MenuTrainning::onLevelCheatUp);
    registerMenuEventHandle("onLevelCheatDown", &MenuTrainning::onLevelCheatDown);
#endif
    registerMenuEventHandle("onPrevPlayer", &MenuTrainning::onPrevPlayer);
    registerMenuEventHandle("onNextPlayer", &MenuTrainning::onNextPlayer);
    // The button's event goes to the method with the checks. The method named like the event sends
    // the request, and is reached from those checks or from a confirmed question.
    registerMenuEventHandle("onTrainning", &MenuTrainning::onTrainningConfirm);
    registerMenuEventHandle("onPopupDetail", &MenuTrainning::onPopupDetail);
    registerMenuEventHandle("onAutoChoose", &MenuTrainning::onAutoChoose);
    registerControlEventHandle("onSelectTrainningCard", &MenuTrainning::onSelectTrainningCard);
    registerControlEventHandle("onHide", &MenuTrainning::onHide);
}

void MenuTrainning::setPlayer() {
    ks::Player* player = target();
    if (player == nullptr) return;
    // The shown pair is what the bar displays, and the new pair is where it is heading. Both start
    // from the stored card.
    shownLevel_ = player->Level;
    shownExp_ = static_cast<float>(player->Exp);
    chosenPlayers_.clear();
    chosenGoods_.clear();
    if (soulMode_) {
        newExp_ = static_cast<int>(static_cast<float>(getExpInc()) + shownExp_);
        // newExp_ goes in as the total and comes back as the remainder. With 40 exp held, 70 added
        // and 100 needed, 110 goes in, the level rises by one and 10 is left, provided that is not
        // the highest level.
        newLevel_ = caulateNewLevel(player->Rank, player->Level, newExp_);
    } else {
        newLevel_ = player->Level;
        newExp_ = player->Exp;
    }
    // A bar still filling for the previous card is cut short here.
    busy_ = false;
    canChooseMore_ = newLevel_ < caulateMaxLevel(player->Rank);
    QuorvelLib::Actor* content = getContentActor();
    if (content != nullptr) {
        MenuStorage::setPlayerCard(this, content->getControlByName("card"), *player, false, false,
                                   false, false);
        MenuStorage::setCardRank(this, content->getControlByName("curRank"), player->Rank,
                                 player->RankMax, false, false);
        const int state = stateOf(player->PlayerId);
        ui::showControl(content, "using", (state & kUsingMask) != 0);
        // Being in use takes precedence: a card with both states shows the first mark and hides
        // the second.
        ui::showControl(content, "training",
                        (state & kUsingMask) == 0 && (state & kTrainingBit) != 0);
    }
    levelUpPreview();
    updateExpBar();
    setCardNumAndCost();
    // The list is filled last, when the choice has been cleared and canChooseMore_ is known.
    initCardList();
}

void MenuTrainning::onPopupDetail(engine::Ref*) {
    // The id starts at -1, so the button does nothing until a row has been chosen.
    if (lastChosenId_ < 1) return;
    // The category decides which map the id belongs to, as goods and players are kept apart.
    if (lastChosenCategory_ == kGoodsRow) {
        auto& bag = data()->getBag();
        auto goods = bag.find(lastChosenId_);
        if (goods == bag.end()) return;
        data()->setCurGoods(goods->second);
        MenuGoodsDetail* detail = MenuGoodsDetail::create();
        if (detail == nullptr) return;
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(detail);
        return;
    }
    auto& players = data()->getUserTeam().Players;
    auto card = players.find(lastChosenId_);
    if (card == players.end()) return;
    // Remembered for onEnterExt, which checks this card again on return. The goods branch sets
    // nothing because it has no player state to check.
    detailPlayerId_ = lastChosenId_;
    data()->setCurPlayer(card->second);
    MenuPlayerDetail::s_openMode = 1;
    MenuPlayerDetail* detail = MenuPlayerDetail::create();
    if (detail == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(detail);
}

void MenuTrainning::removeRow(int id) {
    QuorvelLib::ZelkGrid* list = cardList();
    if (list == nullptr) return;
    list->deleteItem(id);
    list->flushItemsState();
    list->flushItemsState();
    list->checkBound();
}

void MenuTrainning::onEnterExt() {
    MenuPlayerUpdate::onEnterExt();
    if (detailPlayerId_ >= 0) {
        const int id = detailPlayerId_;
        // A card locked on its detail screen can no longer be fed.
        if (data()->getUserTeam().Players.count(id) != 0 &&
            data()->getPlayerStates().count(id) != 0) {
            // The forecast is worked out again just when the card was part of the choice. Its row
            // goes in either case.
            if (chosenPlayers_.erase(id) != 0) recompute(true);
            removeRow(id);
        }
    }
    if (detailPopup_ != nullptr && detailPopup_->getParent() != nullptr)
        detailPopup_->removeFromParentAndCleanup(false);
    // Cleared after the check, so a later entry that does not come from a player's detail screen
    // skips it.
    detailPlayerId_ = -1;
}

void MenuTrainning::onHide(engine::Ref*, unsigned) {
    // The popup is detached without cleanup because the retained object is used again for the next
    // row.
    if (detailPopup_ != nullptr && detailPopup_->getParent() != nullptr)
        detailPopup_->removeFromParentAndCleanup(false);
}

void MenuTrainning::onNextPlayer(engine::Ref*) {
    const auto& players = data()->getUserTeam().Players;
    if (players.empty()) return;
    // Finds the next higher id and wraps to the lowest. With ids 3, 7 and 12, 7 leads to 12 and 12
    // leads to 3. It also works if the current card is gone: from 8 the next is 12.
    auto at = players.upper_bound(getPlayerId());
    if (at == players.end()) at = players.begin();
    setPlayerId(at->first);
    setPlayer();
}

void MenuTrainning::onPrevPlayer(engine::Ref*) {
    const auto& players = data()->getUserTeam().Players;
    if (players.empty()) return;
    auto at = players.lower_bound(getPlayerId());
    // Stepping back from the first id wraps to the last, so with 3, 7 and 12, 3 leads to 12. The
    // early return for an empty team is what makes the decrement valid.
    if (at == players.begin()) at = players.end();
    --at;
    setPlayerId(at->first);
    setPlayer();
}

void MenuTrainning::onBack(engine::Ref* sender) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasBackFromTrainning", 1);
    // The storage screen below shows the fed cards until it is rebuilt.
    if (auto* storage = dynamic_cast<MenuStorage*>(getParentScene())) storage->setCardGrid();
    MenuPlayerUpdate::onBack(sender);
}

}  // namespace ferv
