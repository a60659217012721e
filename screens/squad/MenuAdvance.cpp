/*
 * Shows a card beside its next advance step, gathers the copies to offer and sends the request.
 * setCurPlayer copies the card and derives a preview; initAdvanceStepList and setOfferingCards
 * then draw from those copies, so it has to run before them. A successful reply updates the client
 * state at once but leaves the copies alone, which lets the floating card start its turn with the
 * old look. onStarEffect reloads the copies in mid-animation, and the last callbacks bring the
 * floating card home and uncover the list's card.
 */
#include "screens/squad/MenuAdvance.h"

#include <memory>
#include <string>

#include "advanceItem_types.h"
#include "advance_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/CardFlipEffect.h"
#include "screens/squad/FloatingCard.h"
#include "screens/squad/MenuChooseAdvancePlayer.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kRowBound = 10242;
constexpr int kNoAddAnimation = -1;
constexpr int kCurrentRow = 0;
// onListDataBind has no branch for this category: the comparison row carries its texts in its own
// data.
constexpr int kCompareRow = -1;
constexpr int kPreviewRow = 1;
// The blocked bit lies within this mask, so a blocked card also counts as in use. State 0x18 shows
// "using" and hides "training"; state 0x10 shows "training" alone.
constexpr int kUsingMask = 0x0F;
constexpr int kTrainingBit = 0x10;
constexpr int kBlockedBit = 0x08;
// Below zero, so that a search for a slot's tile by tag 0, 1 and so on never meets the crystal
// tile.
constexpr int kCrystalTag = -1;
constexpr float kTileScale = 0.9f;
constexpr float kTileGap = 200.f;
constexpr int kCrystalName = 17;
constexpr int kSlotName = 67;
constexpr int kNoStepText = 59;
constexpr int kCardLevelText = 60;
constexpr int kUserLevelText = 61;
constexpr int kBlockedText = 62;
constexpr int kCopyRankText = 63;
constexpr int kCopyStateText = 64;
constexpr int kTooFewText = 65;
constexpr int kCrystalText = 66;
// The server took the request but the card is gone from this screen's reach.
constexpr int kResultLeave = 1;

GlobalData* data() { return GlobalData::sharedGlobalData(); }

// A card without an entry reads as 0, so bit tests on it fail.
int stateOf(int playerId) {
    const auto& states = data()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

// Differs from a non-zero stateOf: an entry whose value is 0 still counts here.
bool hasState(int playerId) { return data()->getPlayerStates().count(playerId) != 0; }

// The two marks exclude each other, and use wins over training.
void showUseMarks(QuorvelLib::NodeContainer* holder, int playerId) {
    const int state = stateOf(playerId);
    ui::showControl(holder, "using", (state & kUsingMask) != 0);
    ui::showControl(holder, "training", (state & kUsingMask) == 0 && (state & kTrainingBit) != 0);
}

QuorvelLib::Actor* drawCard(QuorvelLib::Scene* scene, engine::Node* parent, ks::Player& player,
                            bool advanceEffect, bool back, const engine::Vec2& anchor) {
    QuorvelLib::Actor* card =
        MenuStorage::setPlayerCard(scene, parent, player, false, false, advanceEffect, back);
    if (card != nullptr) card->setAnchorPoint(anchor);
    return card;
}

const engine::Vec2 kCentred(0.5f, 0.5f);

// The parent converts, as the position is in its space; without a parent the position is taken as
// it stands.
engine::Vec2 worldPositionOf(engine::Node* node) {
    engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// The cast drops any fraction instead of rounding it.
std::string abilityText(ks::Player& player, PlayerAbilityTypes type) {
    return std::to_string(static_cast<int>(data()->getPlayerAbility(player, type)));
}

}  // namespace

// The table is keyed by the advance a card has now, so entry 2 describes going from 2 to 3. Null
// means no further step, and callers use that to switch the screen to its final state. The pointer
// leads into the shared table and isn't owned.
const ks::structAdvanceItem* MenuAdvance::stepFor(int advance) {
    // A lookup only: a card past the last step must not gain one.
    const auto& steps = data()->getGlobalVals().allAdvanceItem;
    auto found = steps.find(static_cast<int16_t>(advance));
    return found == steps.end() ? nullptr : &found->second;
}

// Made before onInit so that bindings and effects can test it; it may be null.
MenuAdvance::MenuAdvance() { floatingCard_ = floatingcard::hold(kCardFile); }

// Stops the card's actions too, so their callbacks, which hold this screen's address, can't run
// after it is gone.
MenuAdvance::~MenuAdvance() { floatingcard::release(floatingCard_); }

bool MenuAdvance::onInit() {
    if (!MenuPlayerUpdate::onInit()) return false;
    QuorvelLib::Actor* content = QuorvelLib::Actor::create(kContentFile, this);
    setContentActor(content);
    if (content != nullptr) {
        // Tutorial pointers find the button among the screen's own controls.
        if (engine::Node* button = content->getControlByName("btnAdvance"))
            regeisterControl("btnAdvance", button);
    }
    // Fills player_ and preview_, which the list and the offer tiles below read.
    setCurPlayer(getPlayerId());
    if (content != nullptr) {
        if (auto* effect = content->getControlByName<engine::ParticleSystem>("rankupEffect"))
            effect->stopSystem();
        // Registered before rows are added, so that their first binding isn't missed.
        if (auto* list = content->getControlByName<QuorvelLib::ZelkHList>("list"))
            list->registerEvent(kRowBound, this, &MenuAdvance::onListDataBind);
    }
    initAdvanceStepList();
    setOfferingCards();
    return true;
}

void MenuAdvance::registerCallBackFuncs() {
    MenuPlayerUpdate::registerCallBackFuncs();
    registerMenuEventHandle("onPrevPlayer", &MenuAdvance::onPrevPlayer);
    registerMenuEventHandle("onNextPlayer", &MenuAdvance::onNextPlayer);
    registerMenuEventHandle("onSelectPlayer", &MenuAdvance::onSelectPlayer);
    // Filling an empty slot and changing a filled one are the same operation; the handler needs
    // only the slot number.
    registerMenuEventHandle("onChangePlayer", &MenuAdvance::onSelectPlayer);
    registerMenuEventHandle("onAdvance", &MenuAdvance::onAdvance);
    registerControlEventHandle("onCardPlayer", &MenuAdvance::onCardPlayer);
}

// Copies the card, so later changes in the team don't show until this is called again. An unknown
// id leaves the former card in place.
void MenuAdvance::setCurPlayer(int playerId) {
    const auto& players = data()->getUserTeam().Players;
    auto held = players.find(playerId);
    if (held == players.end()) return;
    player_ = held->second;
    // The preview is a local estimate for display. From Advance 2 and UpRate 2, a step factor of
    // 1.5 gives Advance 3 and UpRate 3. Without a step UpRate stays as it is, and the list shows
    // dashes in place of the preview's figures.
    preview_ = player_;
    preview_.__set_Advance(static_cast<int8_t>(player_.Advance + 1));
    if (const ks::structAdvanceItem* step = stepFor(player_.Advance))
        preview_.__set_UpRate(player_.UpRate * step->UpRateCurrent);
}

// Rebuilds all three rows from player_ and preview_. Call setCurPlayer first whenever the card has
// changed.
void MenuAdvance::initAdvanceStepList() {
    QuorvelLib::Actor* content = getContentActor();
    auto* list =
        content != nullptr ? content->getControlByName<QuorvelLib::ZelkHList>("list") : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // The cells go with the rows; the new current card's cell is taken on binding.
    currentCardCell_ = nullptr;
    list->clear(false);
    list->setFullInit(true);
    list->setLockScroll(true);
    list->setAnimationAddType(kNoAddAnimation);
    list->getItemContainer()->setEventHolder(this);

    auto current = std::make_shared<QuorvelLib::ZelkItemData>();
    current->setCCBFile(kCardFile);
    current->setCategory(kCurrentRow);

    auto compare = std::make_shared<QuorvelLib::ZelkItemData>();
    compare->setCCBFile(kAbilityFile);
    compare->setCategory(kCompareRow);
    const ks::structAdvanceItem* step = stepFor(player_.Advance);
    // Each name is the stem of two controls: "attack" fills "attack1.String" with today's value
    // and "attack2.String" with the preview's.
    const struct {
        const char* name;
        PlayerAbilityTypes type;
    } abilities[] = {{"attack", PAT_ATTACK},
                     {"control", PAT_CONTROL},
                     {"defence", PAT_DEFENCE},
                     {"gkAbility", PAT_KEEP}};
    compare->append("Lv1.String", std::to_string(player_.Level).c_str());
    // The preview differs only in Advance and UpRate, so while a step exists both level fields
    // show the same number.
    compare->append("Lv2.String", step != nullptr ? std::to_string(preview_.Level).c_str() : "-");
    for (const auto& ability : abilities) {
        const std::string name(ability.name);
        compare->append((name + "1.String").c_str(), abilityText(player_, ability.type).c_str());
        compare->append((name + "2.String").c_str(),
                        step != nullptr ? abilityText(preview_, ability.type).c_str() : "-");
    }
    ui::setLabelText(content, "costCoin", std::to_string(step != nullptr ? step->CostSoft : 0));

    auto preview = std::make_shared<QuorvelLib::ZelkItemData>();
    preview->setCCBFile(kCardFile);
    preview->setCategory(kPreviewRow);

    std::vector<QuorvelLib::ZelkItemDataPtr> rows = {current, compare, preview};
    list->addItems(rows, false, false);
}

// Draws the two card rows when the list gives them a cell. The cell of the current card is
// remembered, because the floating card takes off from it and lands on it.
void MenuAdvance::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    if (row->getCategory() == kCurrentRow) {
        drawCard(this, cell->getControlByName("nodeCard"), player_, false, false, kCentred);
        currentCardCell_ = cell;
        // While the card floats above the screen, its place stays empty.
        if (floatingCard_ == nullptr || floatingCard_->getParent() == nullptr)
            ui::showControl(cell, "nodeScale", true);
        showUseMarks(cell, player_.PlayerId);
    } else if (row->getCategory() == kPreviewRow) {
        // The back flag is set when no step is left to preview.
        drawCard(this, cell->getControlByName("nodeCard"), preview_, false,
                 stepFor(player_.Advance) == nullptr, kCentred);
        ui::showControl(cell, "using", false);
        ui::showControl(cell, "training", false);
    }
}

// Lays out the crystal tile and one empty tile for each copy needed. It also drops every earlier
// choice, so it must follow any change of card: the old offers belong to another step.
void MenuAdvance::setOfferingCards() {
    QuorvelLib::Actor* content = getContentActor();
    engine::Node* tiles =
        content != nullptr ? content->getControlByName("nodeOfferCards") : nullptr;
    if (tiles == nullptr) return;
    tiles->removeAllChildrenWithCleanup(true);
    offeredIds_.clear();
    const ks::structAdvanceItem* step = stepFor(player_.Advance);
    ui::showControl(content, "btnAdvance", step != nullptr);
    ui::showControl(content, "nodeOfferInfo", step != nullptr);
    ui::showControl(content, "noMoreAdvance", step == nullptr);
    if (step == nullptr) return;

    engine::Node* anchor = content->getControlByName("nodeBreakCard");
    const engine::Vec2 at = anchor != nullptr ? anchor->getPosition() : engine::Vec2(0.f, 0.f);
    // A negative count is treated as zero, leaving the crystal tile alone.
    const int count = step->CountNeed > 0 ? step->CountNeed : 0;
    // There are count + 1 tiles, so their centres span count gaps, and starting half that span to
    // the left centres the row. With the anchor at 480 and two copies, the tiles stand at 280, 480
    // and 680. The casts keep the start on whole units.
    const float x0 = static_cast<float>(static_cast<int>(at.x - count * kTileGap * 0.5f));
    const float y0 = static_cast<float>(static_cast<int>(at.y));

    const int crystals = data()->getUserbase().Crystal;
    if (QuorvelLib::Actor* tile = QuorvelLib::Actor::create(kTileFile, this)) {
        // Having exactly the cost is enough. The label puts the cost first: a cost of 5 with 3
        // owned reads "5 / 3".
        tile->playActionWithTimes(crystals < step->CostCrystal ? "crystalNotEnough" : "crystal", 1);
        ui::setLabelText(tile, "name", ui::textOf(kCrystalName));
        ui::setLabelText(tile, "number",
                         QuorvelLib::string_format("%d / %d", step->CostCrystal, crystals));
        tile->setPosition(engine::Vec2(x0, y0));
        tile->setTag(kCrystalTag);
        tile->setScale(kTileScale);
        tiles->addChild(tile);
    }
    // Sized before the tiles are made, so index and slot agree even if a tile can't be created. -1
    // marks an empty slot.
    offeredIds_.assign(static_cast<size_t>(count), -1);
    for (int s = 0; s < count; ++s) {
        QuorvelLib::Actor* tile = QuorvelLib::Actor::create(kTileFile, this);
        if (tile == nullptr) continue;
        tile->playActionWithTimes("choose", 1);
        MenuStorage::setCardRank(this, tile->getControlByName("needRank"), step->MinRankNeed, -1,
                                 false, true);
        ui::setLabelText(tile, "name", ui::textOf(kSlotName));
        // onSelectPlayer reads the slot from whichever of the two buttons was tapped, so both
        // carry it.
        for (const char* name : {"btnSelectPlayer", "btnChangePlayer"}) {
            if (engine::Node* button = tile->getControlByName(name)) button->setTag(s);
        }
        tile->setTag(s);
        tile->setScale(kTileScale);
        tile->setPosition(engine::Vec2(x0 + kTileGap * static_cast<float>(s + 1), y0));
        tiles->addChild(tile);
    }
}

// Opens the picker for one slot. The slot number is stored because the callback receives the
// picker, not the button.
void MenuAdvance::onSelectPlayer(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    getIntValues()[kSlotKey] = button->getTag();
    MenuChooseAdvancePlayer::s_targetPlayerId = player_.PlayerId;
    // Created without initialising, so that the ids already offered are in place before doinit
    // runs. The static target is set earlier for the same reason.
    MenuChooseAdvancePlayer* picker = MenuChooseAdvancePlayer::create_noinit();
    if (picker == nullptr) return;
    picker->setUsedPlayers(offeredIds_);
    if (picker->doinit() == nullptr) return;
    picker->regCallback("selectplayer", this, &MenuAdvance::onSelectCallBack);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(picker);
}

void MenuAdvance::onSelectCallBack(engine::Ref* sender) {
    auto* picker = dynamic_cast<MenuChooseAdvancePlayer*>(sender);
    if (picker == nullptr) return;
    auto stored = getIntValues().find(kSlotKey);
    if (stored == getIntValues().end()) return;
    const int slot = stored->second;
    // The stored slot is checked against the present list, which may have been rebuilt with fewer
    // slots.
    if (slot < 0 || static_cast<size_t>(slot) >= offeredIds_.size()) return;
    const int id = picker->getSelectPlayerId();
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(id);
    if (held == players.end()) return;
    // The choice is recorded before its tile is drawn, so it counts even if the tile can't be
    // found.
    offeredIds_[static_cast<size_t>(slot)] = id;
    QuorvelLib::Actor* content = getContentActor();
    engine::Node* tiles =
        content != nullptr ? content->getControlByName("nodeOfferCards") : nullptr;
    auto* tile =
        tiles != nullptr ? dynamic_cast<QuorvelLib::Actor*>(tiles->getChildByTag(slot)) : nullptr;
    if (tile == nullptr) return;
    tile->playActionWithTimes("card", 1);
    QuorvelLib::Actor* card = drawCard(this, tile->getControlByName("nodeCard"), held->second,
                                       false, false, engine::Vec2(0.5f, 0.f));
    if (card != nullptr) {
        // Here the tag is a player id, unlike the select buttons, whose tag is a slot.
        // onCardPlayer relies on that.
        if (engine::Node* button = card->getControlByName("btnCardPlayer")) button->setTag(id);
    }
}

void MenuAdvance::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    const int id = button->getTag();
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(id);
    // A tag of zero or less, or one that matches no card in the team, opens nothing.
    if (id <= 0 || held == players.end()) return;
    MenuPlayerDetail::showCard(held->second);
}

void MenuAdvance::showMessage(const std::string& text) {
    showAutoReleseMsgBox(text, RiseUpMsgText);
}

// Checks the rules one after another and reports only the first that fails. Nothing is deducted
// here: coins, crystals and cards change only with the reply.
void MenuAdvance::onAdvance(engine::Ref* sender) {
    const ks::structAdvanceItem* step = stepFor(player_.Advance);
    if (step == nullptr) {
        showMessage(ui::textOf(kNoStepText));
        return;
    }
    if (player_.Level < step->LevelNeed) {
        showMessage(ui::textOf(kCardLevelText));
        return;
    }
    if (data()->getUserbase().Level < step->UserLevelNeed) {
        showMessage(ui::formatText(kUserLevelText, {step->UserLevelNeed}));
        return;
    }
    if ((stateOf(player_.PlayerId) & kBlockedBit) != 0) {
        showMessage(ui::textOf(kBlockedText));
        return;
    }
    const auto& players = data()->getUserTeam().Players;
    int counted = 0;
    for (int32_t id : offeredIds_) {
        // Empty slots, and ids no longer in the team, are passed over without a message and simply
        // not counted. With three needed and offers 12, -1 and 40 both held and acceptable, the
        // count is 2 and the request is refused below.
        auto copy = id < 1 ? players.end() : players.find(id);
        if (copy == players.end()) continue;
        // The division is whole: a needed rank of 4 or 5 is shown as 3 stars.
        if (copy->second.Rank < step->MinRankNeed) {
            // The text counts stars, two ranks to a star.
            showMessage(ui::formatText(kCopyRankText, {step->MinRankNeed / 2 + 1}));
            return;
        }
        // The mere presence of an entry rules a copy out, while the target card is refused only
        // for its blocked bit.
        if (hasState(id)) {
            showMessage(ui::textOf(kCopyStateText));
            return;
        }
        ++counted;
    }
    // Past this point each of the step's slots holds a counted card, so the list sent carries no
    // -1.
    if (counted < step->CountNeed) {
        showMessage(ui::textOf(kTooFewText));
        return;
    }
    if (data()->getUserbase().Crystal < step->CostCrystal) {
        showMessage(ui::textOf(kCrystalText));
        return;
    }
    if (!checkIsCoinEnough(dynamic_cast<engine::Node*>(sender), step->CostSoft, true)) return;
    tr::advance::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(player_.PlayerId);
    request.__set_SourcePlayersIdList(offeredIds_);
    sendStandardCall(kAdvance, request);
}

// Replies of other kinds go on to the base screen, which would lose them otherwise.
void MenuAdvance::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kAdvance)) {
        onAdvanceReply(record);
        return;
    }
    MenuPlayerUpdate::solveFinished(record);
}

void MenuAdvance::onAdvanceReply(HttpResponce* record) {
    tr::advance::Response reply;
    if (!readReply(record, reply)) return;
    // Applied before the result is looked at, so refusals refresh the card states as well.
    if (reply.__isset.PlayersState) data()->setPlayerStates(reply.PlayersState);
    // The message box leads to onBack, so the screen closes once it is confirmed; the other
    // refusals below leave the user here.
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
    ks::Userbase& user = data()->getUserbase();
    // Both balances are taken from the reply, not worked out from the step's costs.
    user.__set_SoftMoney(reply.SoftMoney);
    user.__set_Crystal(reply.Crystal);
    showSoftMoney(false);
    // offeredIds_ still names the spent cards until setOfferingCards clears it in onStarEffect.
    for (int32_t id : offeredIds_) {
        if (id > 0) data()->removePlayer(id);
    }
    // Only the team gets the advanced card now; player_ keeps the old one, which playEffect is
    // about to draw.
    data()->getUserTeam().Players[player_.PlayerId] = reply.AdvancedPlayer;
    QuorvelLib::ZelkTutorial::setTutorialParam("HasAdvance", 1);
    playEffect();
}

// Puts the floating card exactly over the list's card, starts the turn and then hides the one
// below. Scale and actions are reset first, since the same card serves every advance.
void MenuAdvance::playEffect() {
    if (floatingCard_ == nullptr) return;
    drawCard(this, floatingCard_->getControlByName("nodeCard"), player_, false, false, kCentred);
    showUseMarks(floatingCard_, player_.PlayerId);
    floatingCard_->stopAllActions();
    floatingCard_->setScale(1.f);
    if (currentCardCell_ != nullptr) floatingCard_->setPosition(worldPositionOf(currentCardCell_));
    // A node can have only one parent, so it leaves any earlier one before joining the screen. No
    // clean-up is asked for, as the card is used again.
    floatingCard_->removeFromParentAndCleanup(false);
    addChild(floatingCard_);
    squad::runCardFlip(
        floatingCard_, [this] { onFlipEffect(); }, [this] { onStarEffect(); },
        [this] { onNewPos(); });
    QuorvelLib::Actor* content = getContentActor();
    ui::showControl(content, "effectLayer", true);
    ui::showControl(content, "btnNothing", true);
    // Leaves a gap in the list where the card took off; onEffectEnd fills it.
    if (currentCardCell_ != nullptr) ui::showControl(currentCardCell_, "nodeScale", false);
}

void MenuAdvance::onFlipEffect() {
    QuorvelLib::SoundUtils::playSfx(kFlipSound);
    if (floatingCard_ == nullptr) return;
    // The back of the turn shows the card without its badge.
    ks::Player plain = player_;
    // Changed on a copy, so player_ keeps its advance.
    plain.__set_Advance(0);
    drawCard(this, floatingCard_->getControlByName("nodeCard"), plain, false, false, kCentred);
}

void MenuAdvance::onStarEffect() {
    // Reads the advanced card that onAdvanceReply put in the team. From here the list, the costs
    // and the offers describe the next step.
    setCurPlayer(player_.PlayerId);
    if (floatingCard_ != nullptr)
        drawCard(this, floatingCard_->getControlByName("nodeCard"), player_, true, false, kCentred);
    // Replaces the cell under the floating card. Its binding stores the new cell and leaves
    // nodeScale alone while the card floats.
    initAdvanceStepList();
    setOfferingCards();
    QuorvelLib::Actor* content = getContentActor();
    if (auto* effect =
            content ? content->getControlByName<engine::ParticleSystem>("rankupEffect") : nullptr)
        effect->resetSystem();
}

void MenuAdvance::onNewPos() {
    if (floatingCard_ == nullptr) return;
    // Measured now and not at take-off, because the list was rebuilt in between. With no cell the
    // card stays where it is and only shrinks.
    const engine::Vec2 home = currentCardCell_ != nullptr ? worldPositionOf(currentCardCell_)
                                                          : floatingCard_->getPosition();
    squad::runCardReturn(floatingCard_, home, [this] { onEffectEnd(); });
}

void MenuAdvance::onEffectEnd() {
    // The list's card is shown before the floating one goes, so its place isn't empty in between.
    if (currentCardCell_ != nullptr) ui::showControl(currentCardCell_, "nodeScale", true);
    QuorvelLib::Actor* content = getContentActor();
    ui::showControl(content, "effectLayer", false);
    ui::showControl(content, "btnNothing", false);
    // Removed without clean-up: the return action that called this still runs.
    if (floatingCard_ != nullptr) floatingCard_->removeFromParentAndCleanup(false);
}

// Moves through the team in key order and wraps at both ends. With ids 3, 8 and 15, forward from
// 15 gives 3 and back from 3 gives 15. If the present id is no longer held, forward starts at the
// first and back at the last.
void MenuAdvance::stepPlayer(bool forward) {
    const auto& players = data()->getUserTeam().Players;
    if (players.empty()) return;
    auto at = players.find(getPlayerId());
    int next = -1;
    if (forward) {
        if (at != players.end()) ++at;
        next = (at == players.end() ? players.begin() : at)->first;
    } else {
        // Stepping back from the end iterator reaches the last card; the team isn't empty here, so
        // that step is valid.
        if (at == players.begin() || at == players.end()) at = players.end();
        --at;
        next = at->first;
    }
    // With a single card both directions lead back to it, and the offers already chosen are kept.
    if (next == getPlayerId()) return;
    setPlayerId(next);
    setCurPlayer(next);
    initAdvanceStepList();
    setOfferingCards();
}

void MenuAdvance::onNextPlayer(engine::Ref*) { stepPlayer(true); }

void MenuAdvance::onPrevPlayer(engine::Ref*) { stepPlayer(false); }

}  // namespace ferv
