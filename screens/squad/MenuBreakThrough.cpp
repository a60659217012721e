/*
 * Lists the steps of one team card and, when a successful breakthrough reply arrives, raises that
 * card in the client's team and replays the change on a floating card. solveFinished copies the
 * old card to player_, overwrites the team's entry and calls playEffect. That hands onFlipEffect,
 * onStarEffect and onNewPos to the flip as callbacks, and onNewPos starts the return that ends in
 * onEffectEnd. The handlers look the raised card up through target(), while player_ keeps the old
 * state for comparison. currentCardCell_, set as rows are bound, gives the replay its start and
 * landing place.
 */
#include "screens/squad/MenuBreakThrough.h"

#include "breakthrough_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SoundUtils.h"
#include "screens/squad/CardFlipEffect.h"
#include "screens/squad/FloatingCard.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kRowBound = 10242;
constexpr int kResultLeave = 1;
const engine::Vec2 kCentred(0.5f, 0.5f);

GlobalData* data() { return GlobalData::sharedGlobalData(); }

// Packs rank and BT into one number that sorts by rank first: Rank 4 with BT 2 gives 42, which
// onListDataBind splits again with / 10 and % 10. BT has to stay within 0 to 9, or it would run
// into the rank digit.
int codeOf(const ks::Player& player) { return player.Rank * 10 + player.BT; }

// The centred anchor makes the card scale and turn about its middle. The tag goes on the card's
// button: the card's own row passes its id, the other drawings pass 0.
QuorvelLib::Actor* drawCard(QuorvelLib::Scene* scene, engine::Node* parent, ks::Player& player,
                            bool advanceEffect, int tag) {
    QuorvelLib::Actor* card =
        MenuStorage::setPlayerCard(scene, parent, player, false, false, advanceEffect, false);
    if (card == nullptr) return nullptr;
    card->setAnchorPoint(kCentred);
    if (engine::Node* button = card->getControlByName("btnCardPlayer")) button->setTag(tag);
    return card;
}

}  // namespace

// player_ is copied before stepCode_ is worked out from it, so a card of rank 4 starts at 40. If
// the team does not hold the id, both come from a default Player.
MenuBreakThrough::MenuBreakThrough() {
    targetId_ = data()->getBreakThroughPlayerId();
    if (ks::Player* card = target()) player_ = *card;
    stepCode_ = player_.Rank * 10;
    floatingCard_ = floatingcard::hold(kCardFile);
}

MenuBreakThrough::~MenuBreakThrough() { floatingcard::release(floatingCard_); }

// Points into the team's own map, so writing through the result changes the card for the whole
// client. The pointer is good only until that card is removed, which is why callers fetch it anew;
// null means the team does not hold it.
ks::Player* MenuBreakThrough::target() {
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(static_cast<int32_t>(targetId_));
    return held == players.end() ? nullptr : &held->second;
}

bool MenuBreakThrough::onInit() {
    loadCCB(kLayoutFile);
    // The particles are held back here until onStarEffect restarts them.
    if (auto* effect = getControlByName<engine::ParticleSystem>("rankupEffect"))
        effect->stopSystem();
    if (auto* list = getControlByName<QuorvelLib::ZelkHList>("list"))
        list->registerEvent(kRowBound, this, &MenuBreakThrough::onListDataBind);
    return true;
}

void MenuBreakThrough::onEnterExt() {
    MenuCommon::onEnterExt();
    setOfferingCards();
}

void MenuBreakThrough::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuBreakThrough::onBack);
    registerMenuEventHandle("onBreakThrough", &MenuBreakThrough::onBreakThrough);
    registerControlEventHandle("onCardPlayer", &MenuBreakThrough::onCardPlayer);
}

void MenuBreakThrough::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

// Draws one step from the row's category. With the card at 41 and the preview at 42, row 41 shows
// the card itself, row 42 the preview, and row 32 a copy set to Rank 3, BT 2 and greyed because 32
// < 41. Codes below 10 have no rank and are left alone.
void MenuBreakThrough::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    ks::Player* card = target();
    if (row == nullptr || card == nullptr) return;
    const int code = row->getCategory();
    const int rank = code / 10;
    const int bt = code % 10;
    if (rank <= 0) return;
    engine::Node* slot = cell->getControlByName("nodeCard");
    // Clears grey left by an earlier bind, so that a cell bound again to a later step does not
    // look passed.
    if (slot != nullptr) QuorvelLib::resetShaderGray(slot);
    ks::Player& preview = data()->getPreViewPlayer();
    if (card->Rank == rank && card->BT == bt) {
        drawCard(this, slot, *card, false, static_cast<int>(targetId_));
        currentCardCell_ = cell;
        // While the floating card is on screen it stands in for this cell, so the cell's own card
        // is not revealed here; onEffectEnd does that.
        if (floatingCard_ == nullptr || floatingCard_->getParent() == nullptr)
            ui::showControl(cell, "nodeScale", true);
    } else if (preview.Rank == rank && preview.BT == bt) {
        drawCard(this, slot, preview, false, 0);
    } else {
        ks::Player step = *card;
        step.__set_Rank(rank);
        step.__set_BT(static_cast<int8_t>(bt));
        drawCard(this, slot, step, false, 0);
        // Steps the card has passed are shown in grey.
        if (slot != nullptr && code < codeOf(*card)) QuorvelLib::shaderGray(slot);
    }
    MenuStorage::setCardRank(this, cell->getControlByName("nodeRank"), rank, -1, false, false);
}

void MenuBreakThrough::solveFinished(HttpResponce* record) {
    if (!isReplyOf(record, kBreakthrough)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::breakthrough::Response reply;
    if (!readReply(record, reply)) return;
    // Stored before Result is looked at, so a refused breakthrough still refreshes the player
    // states.
    if (reply.__isset.PlayersState) data()->setPlayerStates(reply.PlayersState);
    // This result also closes the screen: the message box calls onBack, which is virtual and so
    // reaches this class's version. Other nonzero results only show their message and leave the
    // screen open.
    if (reply.Result == kResultLeave) {
        MessageBox::showOk("", reply.Message.c_str(), static_cast<MenuCommon*>(this),
                           &MenuCommon::onBack, nullptr);
        return;
    }
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, QuorvelLib::ObjectSelector(),
                           nullptr);
        return;
    }
    // The reply carries the balance that is left, not the price, so it replaces the old value.
    data()->getUserbase().__set_SoftMoney(reply.SoftMoneyLeft);
    for (int32_t id : offeredIds_) {
        if (id > 0) data()->removePlayer(id);
    }
    ks::Player* card = target();
    if (card == nullptr) return;
    // The old card has to be saved before *card is overwritten below; playEffect draws it and
    // onStarEffect compares its rank with the new one.
    player_ = *card;
    // The preview stands for the raised card only when it is this card: one
    // of another card, or none, would overwrite this card with its data.
    const ks::Player& preview = data()->getPreViewPlayer();
    if (preview.PlayerId == card->PlayerId)
        *card = preview;
    else if (reply.RankupPlayer.PlayerId == card->PlayerId)
        *card = reply.RankupPlayer;
    playEffect();
}

void MenuBreakThrough::playEffect() {
    if (floatingCard_ == nullptr) return;
    // The team's entry is already raised at this point, so the replay opens with player_, the card
    // as it was.
    drawCard(this, floatingCard_->getControlByName("nodeCard"), player_, false, 0);
    MenuStorage::setCardRank(this, floatingCard_->getControlByName("nodeRank"), player_.Rank, -1,
                             false, false);
    floatingCard_->stopAllActions();
    floatingCard_->setScale(1.f);
    if (currentCardCell_ != nullptr) {
        engine::Node* parent = currentCardCell_->getParent();
        // The cell's position is relative to its parent inside the list, while the floating card
        // is added to the screen, hence the conversion to world space.
        floatingCard_->setPosition(
            parent != nullptr ? parent->convertToWorldSpace(currentCardCell_->getPosition())
                              : currentCardCell_->getPosition());
    } else {
        // Without a step list the card turns where it will be shown.
        floatingCard_->setPosition(engine::Vec2(QuorvelLib::ScreenMetrics::s_designWidth * 0.5f,
                                                QuorvelLib::ScreenMetrics::s_designHeight * 0.5f));
    }
    // A node can have only one parent, so the card is detached before it is added. Passing false
    // keeps its actions and callbacks from being cleaned up.
    floatingCard_->removeFromParentAndCleanup(false);
    addChild(floatingCard_);
    squad::runCardFlip(
        floatingCard_, [this] { onFlipEffect(); }, [this] { onStarEffect(); },
        [this] { onNewPos(); });
    ui::showControl(this, "effectLayer", true);
    ui::showControl(this, "btnNothing", true);
    if (currentCardCell_ != nullptr) ui::showControl(currentCardCell_, "nodeScale", false);
}

// Shows the raised card with BT 0 for the turn. The change is made on a copy, so the team's card
// keeps its real BT for onStarEffect to draw.
void MenuBreakThrough::onFlipEffect() {
    QuorvelLib::SoundUtils::playSfx(kFlipSound);
    ks::Player* card = target();
    if (floatingCard_ == nullptr || card == nullptr) return;
    ks::Player plain = *card;
    plain.__set_BT(0);
    drawCard(this, floatingCard_->getControlByName("nodeCard"), plain, false, 0);
}

void MenuBreakThrough::onStarEffect() {
    ks::Player* card = target();
    if (floatingCard_ != nullptr && card != nullptr) {
        drawCard(this, floatingCard_->getControlByName("nodeCard"), *card, true, 0);
        // The rank flag is true only when the rank itself went up: from Rank 4 to 5 it is set,
        // from BT 1 to 2 within Rank 4 it is not.
        MenuStorage::setCardRank(this, floatingCard_->getControlByName("nodeRank"), card->Rank, -1,
                                 player_.Rank < card->Rank, false);
    }
    initStepList();
    setOfferingCards();
    if (auto* effect = getControlByName<engine::ParticleSystem>("rankupEffect"))
        effect->resetSystem();
}

// Sends the card back to its cell. The position is worked out again because onStarEffect has
// refreshed the list since playEffect; with no cell, the card returns to where it already is.
void MenuBreakThrough::onNewPos() {
    if (floatingCard_ == nullptr) return;
    engine::Vec2 home = floatingCard_->getPosition();
    if (currentCardCell_ != nullptr) {
        engine::Node* parent = currentCardCell_->getParent();
        home = parent != nullptr ? parent->convertToWorldSpace(currentCardCell_->getPosition())
                                 : currentCardCell_->getPosition();
    }
    squad::runCardReturn(floatingCard_, home, [this] { onEffectEnd(); });
}

// Undoes what playEffect set up. The floating card is only detached, not released, so the next
// replay can use it again; the destructor gives it up.
void MenuBreakThrough::onEffectEnd() {
    if (currentCardCell_ != nullptr) ui::showControl(currentCardCell_, "nodeScale", true);
    ui::showControl(this, "effectLayer", false);
    ui::showControl(this, "btnNothing", false);
    if (floatingCard_ != nullptr) floatingCard_->removeFromParentAndCleanup(false);
}

}  // namespace ferv
