/*
 * Raises one team card by a rank, either as a rank-up or as a breakthrough, depending on the
 * static s_isBreakThrough. setPreviewPlayer() makes a copy of the card at its next rank, and the
 * costs, buttons and right-hand card follow from comparing the held card with that copy.
 * setSuitCards() collects the bag keys that onEvolution() later sends. A successful reply updates
 * the shared data and the preview first, then playEffect() runs the animation, whose last step
 * redraws the screen. Stepping to another card goes through the same preview and redraw.
 */
#include "screens/squad/MenuEvolution.h"

#include <algorithm>
#include <string>
#include <vector>

#include "breakthrough_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "rankUp_types.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kUsingMask = 0x0F;
constexpr int kTrainingBit = 0x10;
// This bit lies inside kUsingMask, so a card that has it also shows the using badge. The other
// three bits of that mask show the badge but don't stop a raise.
constexpr int kBlockedBit = 0x08;
constexpr int kUniform = 5;
constexpr int kBreakVerb = 178;
constexpr int kRankUpVerb = 179;
constexpr int kCannotText = 180;
constexpr int kUserLevelText = 181;
constexpr int kBreakNoun = 182;
constexpr int kRankUpNoun = 183;
constexpr int kBlockedText = 184;
constexpr int kNoSuitText = 185;
constexpr int kJokerText = 186;
constexpr int kBelowMaxText = 187;
constexpr int kTopText = 188;
constexpr int kNoneHeldText = 80;
constexpr const char* kEvent = "EVOLUTION_PLAYER_COUNT";

int stateOf(int playerId) {
    const auto& states = ui::data()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

// Lookups that never add entries to the global values.
int listAt(const std::vector<int32_t>& list, int index) {
    // An index outside the list yields 0 in place of a read past its end. With a list of five
    // entries, index 4 gives the last one, while 5 and -1 give 0.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : 0;
}

// The result tells whether the rank has an entry, which is not the same as a count above zero: an
// entry of 0 still returns true. On a miss *count is left alone, so callers set it to 0 first. A
// null count asks only about existence.
bool jokerEntry(int rank, int* count) {
    const auto& jokers = ui::data()->getGlobalVals().RankUpJoker;
    auto found = jokers.find(static_cast<int8_t>(rank));
    if (found == jokers.end()) return false;
    if (count != nullptr) *count = found->second;
    return true;
}

std::string format(int text, const std::string& value) { return ui::formatText(text, {value}); }

}  // namespace

// Static, so the mode outlives a single screen. It has to be set before the screen is created,
// since onInit() uses it for both the preview and the opening animation.
bool MenuEvolution::s_isBreakThrough = false;
int64_t MenuEvolution::s_rankUpPlayerId = -1;
// A working copy for display. Changing its rank leaves the team's card untouched.
ks::Player MenuEvolution::s_previewPlayer;

// An id that is not in the team is ignored, and the former id and preview stay in place.
void MenuEvolution::setCurPlayerId(int64_t id) {
    const auto& players = ui::data()->getUserTeam().Players;
    if (players.count(static_cast<int32_t>(id)) == 0) return;
    s_rankUpPlayerId = id;
    setPreviewPlayer();
}

void MenuEvolution::setPreviewPlayer() {
    const auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(static_cast<int32_t>(s_rankUpPlayerId));
    if (held == players.end()) return;
    // Starts from an unraised copy each time, so when no raise is possible both ranks are equal
    // and canRaise() is false.
    s_previewPlayer = held->second;
    const ks::Player& card = held->second;
    // The two modes don't overlap. A card at rank 3 of 5 can rank up to 4 but not break through;
    // at 5 of 5 it can't rank up, and it breaks through to 6 only if rank 5 has a joker entry.
    const bool raise = s_isBreakThrough
                           ? card.Rank == card.RankMax && jokerEntry(card.Rank, nullptr)
                           : card.Rank < card.RankMax;
    // Only the rank is raised. The level and the other fields are those of the held card, so a
    // difference in abilities comes from the rank alone.
    if (raise) s_previewPlayer.__set_Rank(static_cast<int8_t>(card.Rank + 1));
}

// Gives back the reference taken by retain() in onInit(). The popup is detached first because it
// may still be on screen.
MenuEvolution::~MenuEvolution() {
    if (tipsPopup_ != nullptr) {
        tipsPopup_->removeFromParentAndCleanup(true);
        tipsPopup_->release();
    }
}

// Points into the team map, so what is written through it changes the shared card, and it must not
// be kept after the entry is erased. It uses getPlayerId(), while the preview uses
// s_rankUpPlayerId; onInit() and stepPlayer() pass the same id to both.
ks::Player* MenuEvolution::target() {
    auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(getPlayerId());
    return held == players.end() ? nullptr : &held->second;
}

// Relies on a fresh preview. After the card goes from 3 to 4 the old preview is also 4, so this is
// false until setPreviewPlayer() makes a new one at 5.
bool MenuEvolution::canRaise() const {
    const auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(static_cast<int32_t>(s_rankUpPlayerId));
    return held != players.end() && held->second.Rank < s_previewPlayer.Rank;
}

// Prices are indexed by the current rank, not the one being reached. A breakthrough that isn't
// possible costs 0, while the rank-up price is looked up without that test.
int MenuEvolution::getCoinCost() const {
    const auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(static_cast<int32_t>(s_rankUpPlayerId));
    if (held == players.end()) return 0;
    const ks::structGlobalVals& g = ui::data()->getGlobalVals();
    if (s_isBreakThrough) return canRaise() ? listAt(g.BreakthroughMoney, held->second.Rank) : 0;
    return listAt(g.RankUpMoney, held->second.Rank);
}

// Zero for a rank-up, for a card not in the team and when no breakthrough is possible. Otherwise
// it is the joker entry of the current rank.
int MenuEvolution::getJokerCost() const {
    const auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(static_cast<int32_t>(s_rankUpPlayerId));
    int count = 0;
    if (!s_isBreakThrough || held == players.end() || !canRaise()) return 0;
    jokerEntry(held->second.Rank, &count);
    return count;
}

bool MenuEvolution::onInit() {
    if (!MenuPlayerUpdate::onInit()) return false;
    // Must come before setPlayer(), because it builds the preview that the drawing methods compare
    // against.
    setCurPlayerId(getPlayerId());
    QuorvelLib::Actor* content = QuorvelLib::Actor::create(kContentFile, this);
    setContentActor(content);
    if (content != nullptr) {
        // Tutorial pointers find these among the screen's own controls.
        for (const char* name : {"topRank", "btnNewSkill"}) {
            if (engine::Node* node = content->getControlByName(name)) regeisterControl(name, node);
        }
        content->playActionWithTimes(s_isBreakThrough ? "break" : "rankUp", 1);
        // The particles are held still until onRankUpEnd() restarts them.
        if (auto* effect = content->getControlByName<engine::ParticleSystem>("rankupEffect"))
            effect->stopSystem();
    }
    tipsPopup_ = QuorvelLib::Actor::create(kTipsFile, this);
    // The popup has no parent until onSkill() adds it, so this reference is what keeps it alive
    // between showings.
    if (tipsPopup_ != nullptr) tipsPopup_->retain();
    setPlayer();
    return true;
}

void MenuEvolution::registerCallBackFuncs() {
    MenuPlayerUpdate::registerCallBackFuncs();
    registerMenuEventHandle("onPrevPlayer", &MenuEvolution::onPrevPlayer);
    registerMenuEventHandle("onNextPlayer", &MenuEvolution::onNextPlayer);
    registerMenuEventHandle("onEvolution", &MenuEvolution::onEvolution);
    registerMenuEventHandle("onGet", &MenuEvolution::onGet);
    registerCallFuncHandle("onRankUpEnd", &MenuEvolution::onRankUpEnd);
    registerControlEventHandle("onSkill", &MenuEvolution::onSkill);
    registerControlEventHandle("onHide", &MenuEvolution::onHide);
    registerControlEventHandle("onCardPlayer", &MenuEvolution::onCardPlayer);
    registerControlEventHandle("onSuitDetail", &MenuEvolution::onSuitDetail);
}

// Redraws the whole screen for the current card; used on opening and after stepping. The training
// badge is shown only if the card isn't in use, so a state of 0x11 shows using alone.
void MenuEvolution::setPlayer() {
    ks::Player* player = target();
    QuorvelLib::Actor* content = getContentActor();
    if (player == nullptr || content == nullptr) return;
    const int state = stateOf(player->PlayerId);
    ui::showControl(content, "using", (state & kUsingMask) != 0);
    ui::showControl(content, "training", (state & kUsingMask) == 0 && (state & kTrainingBit) != 0);
    setPlayerCards();
    setAbilities();
    setSuitCards();
    MenuStorage::setCardRank(this, content->getControlByName("curRank"), player->Rank,
                             player->RankMax, false, false);
}

void MenuEvolution::setPlayerCards() {
    ks::Player* player = target();
    QuorvelLib::Actor* content = getContentActor();
    if (player == nullptr || content == nullptr) return;
    if (QuorvelLib::Actor* card = MenuStorage::setPlayerCard(
            this, content->getControlByName("card1"), *player, false, false, false, false)) {
        // The tag tells the two card buttons apart: 0 for the held card, 1 for the preview. With
        // no raise possible the right-hand button gets 0 as well.
        if (engine::Node* button = card->getControlByName("btnCardPlayer")) button->setTag(0);
    }
    const bool raise = canRaise();
    if (QuorvelLib::Actor* card =
            MenuStorage::setPlayerCard(this, content->getControlByName("card2"), s_previewPlayer,
                                       false, false, false, !raise)) {
        if (engine::Node* button = card->getControlByName("btnCardPlayer"))
            button->setTag(raise ? 1 : 0);
    }
}

void MenuEvolution::setAbilities() {
    ks::Player* player = target();
    QuorvelLib::Actor* content = getContentActor();
    if (player == nullptr || content == nullptr) return;
    // The panel is made on the first call and then kept, so later calls only change its labels. If
    // it can't be made, the method stops here and tries again next time.
    if (abilityPanel_ == nullptr) {
        abilityPanel_ = QuorvelLib::Actor::create(kAbilityFile, this);
        if (abilityPanel_ == nullptr) return;
        abilityPanel_->playActionWithTimes("advance", 1);
        if (engine::Node* holder = content->getControlByName("ability"))
            holder->addChild(abilityPanel_);
    }
    const bool raise = canRaise();
    // Each name is the stem of two labels: "attack" fills "attack1" from the held card and
    // "attack2" from the preview. The second column shows "-" when there is no raise.
    const struct {
        const char* name;
        PlayerAbilityTypes type;
    } abilities[] = {{"attack", PAT_ATTACK},
                     {"control", PAT_CONTROL},
                     {"defence", PAT_DEFENCE},
                     {"gkAbility", PAT_KEEP}};
    GlobalData* state = ui::data();
    ui::setLabelText(abilityPanel_, "Lv1", std::to_string(player->Level));
    ui::setLabelText(abilityPanel_, "Lv2", raise ? std::to_string(s_previewPlayer.Level) : "-");
    for (const auto& ability : abilities) {
        const std::string name(ability.name);
        ui::setLabelText(
            abilityPanel_, name + "1",
            std::to_string(static_cast<int>(state->getPlayerAbility(*player, ability.type))));
        ui::setLabelText(abilityPanel_, name + "2",
                         raise ? std::to_string(static_cast<int>(
                                     state->getPlayerAbility(s_previewPlayer, ability.type)))
                               : "-");
    }
    ui::showControl(content, "nextRank", raise);
    if (raise) {
        MenuStorage::setCardRank(this, content->getControlByName("nextRank"), s_previewPlayer.Rank,
                                 player->RankMax, false, false);
    }
    findNewSkill();
}

// Looks for a skill slot that opens at exactly the preview's rank and for which this card has a
// skill. If several match, the lowest slot is shown.
void MenuEvolution::findNewSkill() {
    QuorvelLib::Actor* content = getContentActor();
    if (content == nullptr) return;
    int found = -1;
    if (canRaise()) {
        const ks::Player& p = s_previewPlayer;
        // Indexed by slot number: 0 passive, 1 and 2 the first and second active skill, 3 lead, 4
        // legend. A card with one active skill has slot 1 but not slot 2, even if slot 2 opens at
        // this rank.
        const bool present[kSlots] = {!p.MaxPassiveSkills.empty(), !p.MaxActiveSkills.empty(),
                                      p.MaxActiveSkills.size() >= 2, !p.MaxLeadSkills.empty(),
                                      !p.MaxLegendSkills.empty()};
        // The map walks its slots in ascending order.
        for (const auto& entry : ui::data()->getGlobalVals().SkillRankDic) {
            // Slot numbers come from server data, so they are checked before they index present.
            const int slot = entry.first;
            if (!validSlot(slot) || entry.second != p.Rank || !present[slot]) continue;
            found = slot;
            break;
        }
    }
    ui::showControl(content, "nodeNewSkill", found >= 0);
    ui::showControl(content, "btnNewSkill", found >= 0);
    if (found < 0) return;
    MenuUpdateSkill::SkillInfo info = MenuUpdateSkill::getSkillInfo(s_previewPlayer, found);
    ui::setLabelText(content, "newSkill", info["namelevel"]);
    // The description is put into the popup now, so that onSkill() only has to place and show it.
    if (tipsPopup_ != nullptr) ui::setLabelText(tipsPopup_, "string", info["desc"]);
}

void MenuEvolution::setSuitCards() {
    ks::Player* player = target();
    QuorvelLib::Actor* content = getContentActor();
    if (player == nullptr || content == nullptr) return;
    // Old keys belong to the previous card or rank. Clearing them makes -1 mean a missing suit
    // piece, the value that onEvolution() tests for.
    suitBagKey_.fill(-1);
    suitCatalogueIndex_.fill(-1);
    const bool raise = canRaise();
    if (s_isBreakThrough) {
        ui::setLabelText(
            content, "costFrag",
            QuorvelLib::string_format("%d / %d", getJokerCost(), ui::data()->getGeneralFragNum()));
    }
    ui::setLabelText(content, "costCoin", std::to_string(getCoinCost()));
    ui::showControl(content, "btnRankUp", raise);
    ui::showControl(content, "btnBreak", raise);
    ui::showControl(content, "topRank", !raise);
    if (!raise) {
        // A breakthrough needs the card at its maximum rank first, so a card at 3 of 5 gets the
        // below-maximum text in that mode. In the other cases without a raise the top-rank text is
        // used.
        ui::setLabelText(
            content, "topRank",
            ui::textOf(s_isBreakThrough && player->Rank < player->RankMax ? kBelowMaxText
                                                                          : kTopText));
    }
    // The pieces must be of the rank being reached: a card at rank 3 needs uniforms of rank 4, one
    // for each group from 1 to kSlots.
    const int next = player->Rank + 1;
    for (const auto& entry : ui::data()->getBag()) {
        const ks::Goods& goods = entry.second;
        if (goods.Category != kUniform || goods.Group < 1 || goods.Group > kSlots ||
            goods.Rank != next)
            continue;
        // Groups count from 1 and slots from 0, so group 1 goes to slot 0. If two bag entries
        // match the same slot, the later one in the walk is kept.
        suitBagKey_[goods.Group - 1] = entry.first;
    }
    const auto& catalogue = ui::data()->getGlobalVals().AllUniformList;
    int filled = 0;
    // Catalogue entries take the slots in list order, unlike the bag entries above, which are
    // placed by group. The search ends once kSlots entries are found.
    for (size_t i = 0; i < catalogue.size() && filled < kSlots; ++i) {
        if (catalogue[i].Rank == next) suitCatalogueIndex_[filled++] = static_cast<int>(i);
    }
    auto& bag = ui::data()->getBag();
    for (int s = 0; s < kSlots; ++s) {
        // Cells are made once and reused. The tag holds the slot number, so one handler can serve
        // the buttons of every cell; a cell that can't be made is skipped and tried again on the
        // next redraw.
        if (suitCells_[s] == nullptr) {
            suitCells_[s] = QuorvelLib::Actor::create(kSuitFile, this);
            if (suitCells_[s] == nullptr) continue;
            for (const char* name : {"btnSuitDetail", "btnGet"}) {
                if (engine::Node* button = suitCells_[s]->getControlByName(name)) button->setTag(s);
            }
            if (engine::Node* holder = content->getControlByName("suit" + std::to_string(s + 1)))
                holder->addChild(suitCells_[s]);
        }
        QuorvelLib::Actor* cell = suitCells_[s];
        cell->playActionWithTimes(suitBagKey_[s] == -1 && raise ? "notHave" : "owned", 1);
        cell->setVisible(raise);
        ui::showControl(cell, "btnSuitDetail", raise);
        // A missing piece is mapped to end(), so the label below needs just one test for both a
        // missing key and a key no longer in the bag.
        auto held = suitBagKey_[s] == -1 ? bag.end() : bag.find(suitBagKey_[s]);
        ui::setLabelText(
            cell, "num",
            held == bag.end() ? ui::textOf(kNoneHeldText) : std::to_string(held->second.Quantity));
        const int index = suitCatalogueIndex_[s];
        if (index >= 0 && static_cast<size_t>(index) < catalogue.size()) {
            ks::Goods shown = catalogue[static_cast<size_t>(index)];
            MenuStorage::setGoodsCard(this, cell->getControlByName("card"), shown);
        }
    }
}

void MenuEvolution::showMessage(const std::string& text) {
    showAutoReleseMsgBox(text, RiseUpMsgText);
}

// Checks the conditions one after another, and the first that fails ends the tap. Nothing is spent
// here: coins, jokers and suit pieces change only when a successful reply comes back.
void MenuEvolution::onEvolution(engine::Ref* sender) {
    ks::Player* player = target();
    if (player == nullptr) return;
    const std::string verb = ui::textOf(s_isBreakThrough ? kBreakVerb : kRankUpVerb);
    int jokers = 0;
    const bool hasJokers = jokerEntry(player->Rank, &jokers);
    // The limit depends on the mode: a breakthrough is refused for a rank without a joker entry, a
    // rank-up once the card has reached RankMax.
    if (s_isBreakThrough ? !hasJokers : player->Rank >= player->RankMax) {
        showMessage(format(kCannotText, verb));
        return;
    }
    const auto& levels = ui::data()->getGlobalVals().PlayerRank2MinUserLevelDic;
    // A rank without an entry has no level gate. With a gate of 20, a user at level 20 passes and
    // one at 19 is refused.
    auto gate = levels.find(player->Rank);
    if (gate != levels.end() && ui::data()->getUserbase().Level < gate->second) {
        showMessage(ui::formatText(kUserLevelText,
                                   {static_cast<int>(gate->second),
                                    ui::textOf(s_isBreakThrough ? kBreakNoun : kRankUpNoun)}));
        return;
    }
    if ((stateOf(player->PlayerId) & kBlockedBit) != 0) {
        showMessage(format(kBlockedText, verb));
        return;
    }
    // Every slot must have a bag key. A single -1 refuses the raise, since the keys are sent as a
    // complete set.
    for (int key : suitBagKey_) {
        if (key == -1) {
            showMessage(format(kNoSuitText, verb));
            return;
        }
    }
    if (s_isBreakThrough && ui::data()->getGeneralFragNum() < jokers) {
        showMessage(ui::textOf(kJokerText));
        return;
    }
    const ks::structGlobalVals& g = ui::data()->getGlobalVals();
    const int coins = listAt(s_isBreakThrough ? g.BreakthroughMoney : g.RankUpMoney, player->Rank);
    if (!checkIsCoinEnough(nullptr, coins, true)) return;
    // Copied in slot order, so the first key is that of group 1.
    const std::vector<int32_t> keys(suitBagKey_.begin(), suitBagKey_.end());
    (void)sender;
    if (s_isBreakThrough) {
        tr::breakthrough::Request request;
        fillEnvelope(request);
        request.__set_TargetPlayerId(player->PlayerId);
        request.__set_SourceGoodsIdList(keys);
        sendStandardCall(kBreakthrough, request);
        return;
    }
    tr::rankUp::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(player->PlayerId);
    request.__set_SourceGoodsIdList(keys);
    request.__set_Cheat(0);
    sendStandardCall(kRankUp, request);
}

// Picks the handler by the call the reply belongs to; replies not recognised here go on to the
// base class.
void MenuEvolution::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kRankUp)) {
        onRaiseReply(record, false);
        return;
    }
    if (isReplyOf(record, kBreakthrough)) {
        onRaiseReply(record, true);
        return;
    }
    if (isReplyOf(record, kTargetClub)) {
        onTargetClubReply(record);
        return;
    }
    if (isReplyOf(record, kGetFriends)) {
        onFriendsReply(record);
        return;
    }
    MenuPlayerUpdate::solveFinished(record);
}

// The two calls have different reply types, so each branch copies its fields into common variables
// and the rest is written once. Only a breakthrough brings back a joker balance.
void MenuEvolution::onRaiseReply(HttpResponce* record, bool breakthrough) {
    int result = 0;
    std::string message;
    std::map<int32_t, int8_t> states;
    bool hasStates = false;
    ks::Player raised;
    int coins = 0;
    int jokers = 0;
    if (breakthrough) {
        tr::breakthrough::Response reply;
        if (!readReply(record, reply)) return;
        result = reply.Result;
        message = reply.Message;
        hasStates = reply.__isset.PlayersState;
        states = reply.PlayersState;
        raised = reply.RankupPlayer;
        coins = reply.SoftMoneyLeft;
        jokers = reply.JokerLeft;
    } else {
        tr::rankUp::Response reply;
        if (!readReply(record, reply)) return;
        AnalyticsManager::sharedAnalyticsManager()->onEventNP(kEvent);
        result = reply.Result;
        message = reply.Message;
        hasStates = reply.__isset.PlayersState;
        states = reply.PlayersState;
        raised = reply.RankupPlayer;
        coins = reply.SoftMoney;
    }
    // Applied before the result is checked, so a refused raise also refreshes the states. The
    // isset test matters because an absent field would otherwise pass on an empty map.
    if (hasStates) ui::data()->setPlayerStates(states);
    if (result != 0) {
        MessageBox::showOk("", message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    // The reply holds the balance left, so it replaces the local one and no cost is subtracted
    // here.
    ui::data()->getUserbase().__set_SoftMoney(coins);
    if (breakthrough) ui::data()->setGeneralFragNum(jokers);
    showSoftMoney(false);
    if (!breakthrough) QuorvelLib::ZelkTutorial::setTutorialParam("HasRankUpSuccess", 1);
    // Uses the keys collected for the old rank, so it has to run before the redraw at the end of
    // the effect collects keys for the next one.
    consumeSuits();
    auto& players = ui::data()->getUserTeam().Players;
    auto held = players.find(getPlayerId());
    if (held != players.end()) held->second = raised;
    // The held card has just been replaced, so the preview must be rebuilt from it before anything
    // asks canRaise() again.
    setPreviewPlayer();
    playEffect();
}

// Takes one piece from each slot's bag entry. An entry of 3 drops to 2, and an entry of 1 is
// removed from the bag. The key is then set to -1, so the same slot isn't charged twice.
void MenuEvolution::consumeSuits() {
    auto& bag = ui::data()->getBag();
    for (int& key : suitBagKey_) {
        auto held = key == -1 ? bag.end() : bag.find(key);
        if (held == bag.end()) continue;
        held->second.__set_Quantity(held->second.Quantity - 1);
        if (held->second.Quantity <= 0) bag.erase(held);
        key = -1;
    }
}

void MenuEvolution::playEffect() {
    QuorvelLib::Actor* content = getContentActor();
    engine::Node* card = content != nullptr ? content->getControlByName("nodeCard1") : nullptr;
    if (card == nullptr) return;
    ui::showControl(content, "effectLayer", true);
    // This control and the effect layer stay visible for the whole animation and are hidden again
    // by onEffectEnd().
    ui::showControl(content, "btnNothing", true);
    // Read before the card starts to move, because the last step has to bring it back here.
    const engine::Vec2 home = card->getPosition();
    const engine::Vec2 centre(QuorvelLib::ScreenMetrics::s_designWidth * 0.5f,
                              QuorvelLib::ScreenMetrics::s_designHeight * 0.5f);
    // The engine has no camera orbit: the card turns edge-on and back by its
    // width, which shows the same flip head-on.
    auto* flip = engine::Sequence::create({engine::ScaleTo::create(0.5f, 0.f, 1.5f),
                                           engine::CallFunc::create([this] { onFlipEffect(); }),
                                           engine::ScaleTo::create(0.5f, 1.5f, 1.5f),
                                           engine::CallFunc::create([this] { onStarEffect(); })});
    auto* back =
        engine::Sequence::create({engine::Spawn::create({engine::MoveTo::create(0.5f, home),
                                                         engine::ScaleTo::create(0.5f, 1.f)}),
                                  engine::CallFunc::create([this] { onEffectEnd(); })});
    // The steps last 0.5 s to the centre, 0.5 s wait, 1 s flip, 1 s wait and 0.5 s back, 3.5 s in
    // total. The callbacks inside the flip and the return change what is drawn along the way.
    card->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::MoveTo::create(0.5f, centre), engine::ScaleTo::create(0.5f, 1.5f)}),
         engine::DelayTime::create(0.5f), engine::EaseBackOut::create(flip),
         engine::DelayTime::create(1.f), engine::EaseBackOut::create(back)}));
}

// Runs at the point of the flip where the width is scaled to 0, so the change of face isn't seen.
// The team already holds the raised card, so target() supplies the new one.
void MenuEvolution::onFlipEffect() {
    QuorvelLib::SoundUtils::playSfx(kFlipSound);
    ks::Player* player = target();
    QuorvelLib::Actor* content = getContentActor();
    if (player == nullptr || content == nullptr) return;
    MenuStorage::setPlayerCard(this, content->getControlByName("card1"), *player, false, false,
                               false, false);
}

// Draws the new rank when the flip is over. It passes true where setPlayer() passes false for the
// same control.
void MenuEvolution::onStarEffect() {
    ks::Player* player = target();
    QuorvelLib::Actor* content = getContentActor();
    if (player == nullptr || content == nullptr) return;
    MenuStorage::setCardRank(this, content->getControlByName("curRank"), player->Rank,
                             player->RankMax, true, false);
}

// The full redraw waits until here so that the preview, costs and suit cells don't change during
// the animation. setSuitCards() also collects the keys for the next raise.
void MenuEvolution::onEffectEnd() {
    setPlayerCards();
    setAbilities();
    setSuitCards();
    QuorvelLib::Actor* content = getContentActor();
    ui::showControl(content, "effectLayer", false);
    ui::showControl(content, "btnNothing", false);
}

// Registered by name as a call function; it restarts the particles that onInit() stopped.
void MenuEvolution::onRankUpEnd(engine::Node*) {
    QuorvelLib::Actor* content = getContentActor();
    if (auto* effect =
            content ? content->getControlByName<engine::ParticleSystem>("rankupEffect") : nullptr)
        effect->resetSystem();
}

void MenuEvolution::onSkill(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (tipsPopup_ == nullptr || button == nullptr) return;
    if (engine::Node* tips = tipsPopup_->getControlByName("tips")) {
        engine::Node* parent = button->getParent();
        // The popup is added to the screen and not beside the button, so the button's position is
        // converted from its parent's coordinates to world coordinates.
        tips->setPosition(parent != nullptr ? parent->convertToWorldSpace(button->getPosition())
                                            : button->getPosition());
    }
    // A second tap can come while the popup is still shown, and a node can have only one parent,
    // so it is detached before being added. Passing false keeps its actions for the next showing.
    tipsPopup_->removeFromParentAndCleanup(false);
    addChild(tipsPopup_);
}

void MenuEvolution::onHide(engine::Ref*, unsigned) {
    if (tipsPopup_ != nullptr && tipsPopup_->getParent() != nullptr)
        tipsPopup_->removeFromParentAndCleanup(false);
}

// Moves through the team in key order and wraps at both ends. With ids 3, 7 and 9, forward from 9
// gives 3 and back from 3 gives 9. If the current id is no longer in the team, forward starts at
// the first card and back at the last.
void MenuEvolution::stepPlayer(bool forward) {
    const auto& players = ui::data()->getUserTeam().Players;
    if (players.empty()) return;
    auto at = players.find(static_cast<int32_t>(s_rankUpPlayerId));
    int next = -1;
    if (forward) {
        if (at != players.end()) ++at;
        next = (at == players.end() ? players.begin() : at)->first;
    } else {
        // Going back from the first card starts at end(), so the decrement lands on the last one.
        // The empty team was ruled out above, which makes that decrement valid.
        if (at == players.begin() || at == players.end()) at = players.end();
        --at;
        next = at->first;
    }
    // With a single card the step leads back to itself, and nothing needs redrawing.
    if (next == getPlayerId()) return;
    // Both ids must change before setPlayer(): target() reads this one, while the preview and
    // costs read the static one set on the next line.
    setPlayerId(next);
    setCurPlayerId(next);
    setPlayer();
}

void MenuEvolution::onNextPlayer(engine::Ref*) { stepPlayer(true); }

void MenuEvolution::onPrevPlayer(engine::Ref*) { stepPlayer(false); }

}  // namespace ferv
