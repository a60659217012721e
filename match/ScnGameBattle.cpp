/*
 * Replays a finished match round by round from the records in GameResult_; nothing about the
 * outcome is decided here. onInit builds the cards, score digits and overlay, and a state machine
 * then introduces the two captains and loops through waiting, opening the tactics window and
 * booking the round's result. setCurrentRecord must run before each wait, since the later states
 * read the round it selects. After the last round, or after skip, handOn pushes the end screen.
 * The static helpers at the end are shared with the duel and preview scenes.
 */
#include "match/ScnGameBattle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/TimelineManager.h"
#include "engine/TransitionScene.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnTacticsWindow.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkLEDNumber.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkill.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using battlenodes::playOnce;
using QuorvelLib::Actor;

constexpr int kDashGlyph = 95;
constexpr unsigned kGlyphWidth = 29;
constexpr int kLeadSkillSlot = 3;
constexpr size_t kActionResults = 10;
// Compared with the zero-based round index, so it means the fourth record.
constexpr int kTutorialSkipRound = 3;

void stopParticles(engine::Node* node) {
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node)) particles->stopSystem();
}

}  // namespace

// Points to the battle whose onInit ran last, without owning it. skipGame uses it to reach the
// battle from a static call.
ScnGameBattle* ScnGameBattle::s_currentGameBattle = nullptr;

ScnGameBattle::~ScnGameBattle() {
    // The comparison matters when another battle has registered itself before this one is
    // destroyed; clearing without it would wipe the newer pointer.
    if (s_currentGameBattle == this) s_currentGameBattle = nullptr;
    for (QuorvelLib::ZelkLEDNumber*& digits : scoreDigits_) engine::releaseAndClear(digits);
}

bool ScnGameBattle::onInit() {
    // A missing club is replaced by an empty one, because the clubs are dereferenced without
    // checks here, in initPlayerSkills and in showLeader.
    if (!Club_0_) Club_0_ = std::make_shared<AClub>();
    if (!Club_1_) Club_1_ = std::make_shared<AClub>();
    loadCCB(kLayoutFile);
    initCards(0, *Club_0_);
    initCards(1, *Club_1_);
    const char* spots[] = {"score0", "score1", "-"};
    for (int i = 0; i < 3; ++i) {
        engine::Node* spot = getControlByName(spots[i]);
        if (spot == nullptr) continue;
        QuorvelLib::ZelkLEDNumber* digits =
            QuorvelLib::ZelkLEDNumber::create(kDigitsImage, kGlyphWidth);
        if (digits == nullptr) continue;
        spot->addChild(digits);
        if (i == 2) {
            digits->setNumber(kDashGlyph, true);
        } else {
            digits->setNumber(0, true);
            scoreDigits_[i] = digits;
            // The extra reference keeps the pointer usable even if the node tree lets go of the
            // digits first. The destructor gives it back. The dash isn't stored, so it needs none.
            digits->retain();
        }
    }
    stopParticles(getControlByName("scoreEffect0"));
    stopParticles(getControlByName("scoreEffect1"));
    s_currentGameBattle = this;
    initManual();

    GlobalData* data = GlobalData::sharedGlobalData();
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->updateTimeProgressBar();
        const auto& speeds = data->getConfig().GameSpeed;
        auto saved = speeds.find(data->getUserbase().Id);
        // Saved speeds are forced into 0 to 3, so a stored 7 becomes 3. A user without an entry
        // starts at 0.
        overlay->setAnimSpeed(saved != speeds.end() ? std::clamp(saved->second, 0, 3) : 0);
        overlay->setAnimationSpeed();
        overlay->changeSpeedButtonTexture(overlay->getAnimSpeed());
    }
    // The shared match data is reset here, so values left by an earlier match don't carry over
    // into this one.
    data->getUserActionResult().ActionEffectValus.assign(kActionResults, 0.0);
    data->setGkHpClub0(static_cast<float>(GameResult_.GkInitHp0));
    data->setGkHpClub1(static_cast<float>(GameResult_.GkInitHp1));
    data->setScoreClub0(0.f);
    data->setScoreClub1(0.f);
    // Needs both clubs and GameResult_ in place, and has to finish before the first tactics window
    // receives a round record.
    initPlayerSkills();
    return true;
}

void ScnGameBattle::registerCallBackFuncs() {
    ScnInGameHeader::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &ScnGameBattle::onBack);
}

void ScnGameBattle::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void ScnGameBattle::onUpdate(float dt) { doStep(dt); }

// ---- Cards ----------------------------------------------------------------------------------

std::string ScnGameBattle::cardNodeName(int side, int code, const ks::TeamFormation& formation) {
    // Sharing the naming rule with ScnAmazingBattle keeps the table nodes of both battles in step.
    // The formation preview derives its own node names from it too.
    return ScnAmazingBattle::cardSpotName(side, code, formation);
}

void ScnGameBattle::initCards(int side, AClub& club) {
    const ks::TeamFormation* formation = club.getCurrentFormation();
    if (formation == nullptr) return;
    for (const auto& [code, id64] : formation->TeamPositions.position2players) {
        // The same guard as in the preview: empty slots and ids beyond the int range are dropped
        // before the cast.
        if (id64 <= 0 || id64 > INT32_MAX) continue;
        std::shared_ptr<APlayer> player = club.getPlayer(static_cast<int>(id64));
        // The maps are keyed by the player's id across both clubs, so an id that turns up twice
        // keeps its first card. Side 0 is built first.
        if (!player || cards_.count(player->getInstantId()) != 0) continue;
        engine::Node* node = getControlByName(cardNodeName(side, code, *formation));
        if (node == nullptr) continue;
        Actor* card = MenuStorage::setPlayerCard(this, node, player->getPlayerData(), true, false,
                                                 false, false);
        if (card == nullptr) continue;
        card->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        card->setScale(cardScale(side, code));
        // cards_ holds plain pointers to actors that live in the scene's node tree, while players_
        // shares ownership of the player so updateHp can read its HP later.
        cards_[player->getInstantId()] = card;
        players_[player->getInstantId()] = player;
    }
}

Actor* ScnGameBattle::getCard(int instanceId) const {
    auto found = cards_.find(instanceId);
    return found != cards_.end() ? found->second : nullptr;
}

// Called between rounds by roundResult to bring the pips on each card in line with the player's
// current HP.
void ScnGameBattle::updateHp() {
    for (const auto& [id, card] : cards_) {
        auto player = players_.find(id);
        if (player != players_.end()) setPlayerHp(card, player->second->getHP());
    }
}

// Fills in skills that the records leave open. For each of the six player slots a negative skill
// means none was recorded, and the player's own skill matching the tactic's filter is written in.
// The later states and the tactics window then see complete records.
void ScnGameBattle::initPlayerSkills() {
    const auto& tactics = GlobalData::sharedGlobalData()->getTacticsSystem().Tacticses;
    // Taken by non-const reference because the slots below point into the record. With a copy, the
    // chosen skills would be lost.
    for (ks::RoundRecord& round : GameResult_.RoundRecords) {
        auto tactic = tactics.find(round.TacticsID);
        if (tactic == tactics.end()) continue;
        const ks::TacticsInfo& info = tactic->second;
        // Slots named Attack belong to the attacking club, which is club 0 when AttackClub is 0
        // and club 1 otherwise. The defenders are the other one.
        AClub& attackers = round.AttackClub == 0 ? *Club_0_ : *Club_1_;
        AClub& defenders = round.AttackClub == 0 ? *Club_1_ : *Club_0_;
        struct Slot {
            int32_t player;
            int16_t* skill;
            const std::string* filter;
            AClub* club;
        } slots[] = {
            {round.AttackPlayer0, &round.AttackSkill0, &info.TecFilter0, &attackers},
            {round.AttackPlayer1, &round.AttackSkill1, &info.TecFilter1, &attackers},
            {round.AttackPlayer2, &round.AttackSkill2, &info.TecFilter2, &attackers},
            {round.DefendPlayer0, &round.DefendSkill0, &info.OTecFilter0, &defenders},
            {round.DefendPlayer1, &round.DefendSkill1, &info.OTecFilter1, &defenders},
            {round.DefendPlayer2, &round.DefendSkill2, &info.OTecFilter2, &defenders},
        };
        for (Slot& slot : slots) {
            // A slot without a player is skipped, and a skill id of zero or more is kept as
            // recorded.
            if (slot.player <= 0 || *slot.skill >= 0) continue;
            std::shared_ptr<APlayer> player = slot.club->getPlayer(slot.player);
            if (!player) continue;
            if (const ks::ActiveSkillInfo* skill =
                    player->getActiveSkillByFilter(slot.filter->c_str()))
                *slot.skill = skill->ID;
        }
    }
}

// Returns null when the index is outside the records, which includes a match without rounds, so
// callers have to check. The pointer leads into GameResult_ and holds only while its list of
// records stays unchanged.
const ks::RoundRecord* ScnGameBattle::getCurrentRound() const {
    if (currentRound_ < 0 || static_cast<size_t>(currentRound_) >= GameResult_.RoundRecords.size())
        return nullptr;
    return &GameResult_.RoundRecords[static_cast<size_t>(currentRound_)];
}

const ks::RoundRecord* ScnGameBattle::getLastRound() const {
    if (previousRound_ < 0 ||
        static_cast<size_t>(previousRound_) >= GameResult_.RoundRecords.size())
        return nullptr;
    return &GameResult_.RoundRecords[static_cast<size_t>(previousRound_)];
}

void ScnGameBattle::setCurrentRecord() {
    // The old current round has to be saved before it is overwritten. Once the first round is
    // booked roundIndex_ is 1, so previous becomes 0 and current becomes 1.
    previousRound_ = currentRound_;
    currentRound_ = roundIndex_;
    const ks::RoundRecord* round = getCurrentRound();
    // Reset first, so a round without a tactic actor gets no lead-in and its window starts and
    // ends at the same time.
    tacticSeconds_ = 0;
    if (round == nullptr) return;
    // The actor is created just to read how long its "action" timeline lasts; it is not added to
    // any node.
    if (Actor* tactic = BattleCards::createTacticActor(round->TacticsName, this)) {
        if (engine::TimelineManager* timelines = tactic->getAnimationManager())
            tacticSeconds_ =
                static_cast<int>(std::lround(timelines->getSequenceDuration("action")));
    }
    if (NotificationScene* overlay = NotificationScene::current())
        overlay->moveToTime(round->Time - tacticSeconds_, 0.5f);
}

// ---- Leaders ----------------------------------------------------------------------------------

bool ScnGameBattle::showLeader(int side) {
    // Returns false when the side has no captain or the captain has no lead skill, and stepState
    // then passes over that side's introduction. A missing card or banner doesn't change the
    // result to false, since the text effect can still be shown.
    AClub& club = side == 0 ? *Club_0_ : *Club_1_;
    std::shared_ptr<APlayer> captain = club.getCaptain();
    if (!captain || captain->getLeadSkillInfo() == nullptr) return false;
    if (Actor* card = getCard(captain->getInstantId())) {
        // A jump with no offset lifts the card by 60 and brings it back to where it stood within
        // 0.8 s.
        engine::ActionInterval* jump =
            engine::JumpBy::create(0.8f, engine::Vec2(0.f, 0.f), 60.f, 1);
        jump->setTag(kJumpTag);
        card->runAction(jump);
    }
    MenuUpdateSkill::SkillInfo texts =
        MenuUpdateSkill::getSkillInfo(captain->getPlayerData(), kLeadSkillSlot);
    // Kept for stepState, which shows it through showTeamLeaderEffect once the banner has been
    // removed.
    leaderText_[side] = texts["desc"];
    engine::Node* holder = getControlByName(side == 0 ? "c0" : "c1");
    Actor* leader = Actor::create(kLeaderFile, this);
    if (leader != nullptr && holder != nullptr) {
        holder->addChild(leader);
        battlenodes::setText(leader, "FT0", captain->getLeadSkillInfo()->Name);
        // Side 1 passes its banner through mirrorTexts, and the flag in the next call selects that
        // side's colours.
        if (side == 1) BattleCards::mirrorTexts(leader);
        setAnimActorPlayerColor(leader, side == 1);
        playOnce(leader, "action");
    }
    return true;
}

void ScnGameBattle::removeLeaderNode(int side) {
    const char* name = side == 0 ? "c0" : "c1";
    engine::Node* holder = getControlByName(name);
    if (holder == nullptr) return;
    // The name is unregistered before the node goes, so a later getControlByName can't hand out a
    // removed node. The holder was looked up first because the name no longer finds it afterwards.
    unregisterControl(name);
    holder->removeFromParentAndCleanup(true);
}

void ScnGameBattle::showTeamLeaderEffect(int side, const std::string& text) {
    engine::Node* holder = getControlByName(side == 0 ? "lsL" : "lsR");
    if (holder == nullptr) return;
    engine::LabelTTF* label = engine::LabelTTF::create(text, kDisplayFont, 60.f);
    if (label == nullptr) return;
    label->setFontFillColor(engine::Color3B(255, 255, 0));
    label->enableStroke(engine::Color3B(0, 0, 0), 5.f);
    // Starts invisible so that FadeIn has something to do; otherwise the text would show at full
    // strength for a moment.
    label->setOpacity(0);
    holder->addChild(label);
    // The rise takes 1.5 s and the fade out 0.4 s, so the label removes itself after 1.9 s, just
    // inside the two seconds its DONE state waits.
    label->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(1.5f, engine::Vec2(0.f, 100.f)),
                                engine::FadeIn::create(0.3f)}),
         engine::FadeOut::create(0.4f), engine::RemoveSelf::create()}));
}

// ---- States ----------------------------------------------------------------------------------

void ScnGameBattle::registerStateSolvers() {
    // All listed states share one solver and stepState tells them apart. HANDED_ON is not in the
    // list, so the machine rests there once the end screen has been requested.
    for (int id : {START_ROUND, SHOW_JUMP, OPEN_TACTICS, TACTICS_CLOSED, ROUND_RESULT, ROUND_WAIT,
                   JUMP_WAIT, LEADER_0, LEADER_0_DONE, LEADER_0_SHOW, LEADER_1, LEADER_1_DONE,
                   LEADER_1_SHOW, MATCH_END, SKIPPED})
        registerStateSolver(id, kPhaseStep, &ScnGameBattle::stepCurrentState);
}

void ScnGameBattle::initMachine() {
    // Starts the sequence only from the unset state. A skip made before the first step has already
    // chosen SKIPPED, and this check keeps it.
    if (getState() == -1) switchState(LEADER_0);
}

// Runs one step of the current state. Timed states leave at once until getStateTime reaches their
// limit, so these branches are entered many times, and work that must happen once sits next to the
// switchState call that ends the state.
void ScnGameBattle::stepState(int current) {
    const float t = getStateTime();
    switch (current) {
        case LEADER_0:
            // Without a lead skill on side 0 the sequence goes straight to the other captain.
            switchState(showLeader(0) ? LEADER_0_SHOW : LEADER_1);
            break;
        case LEADER_0_SHOW:
            if (t < 2.f) break;
            removeLeaderNode(0);
            showTeamLeaderEffect(0, leaderText_[0]);
            switchState(LEADER_0_DONE);
            break;
        case LEADER_0_DONE:
            if (t >= 2.f) switchState(LEADER_1);
            break;
        case LEADER_1:
            if (showLeader(1)) {
                switchState(LEADER_1_SHOW);
            } else {
                // The first round has to be selected before waiting, because START_ROUND and the
                // tactics window rely on it. LEADER_1_DONE does the same on the other path.
                setCurrentRecord();
                switchState(ROUND_WAIT);
            }
            break;
        case LEADER_1_SHOW:
            if (t < 2.f) break;
            removeLeaderNode(1);
            showTeamLeaderEffect(1, leaderText_[1]);
            switchState(LEADER_1_DONE);
            break;
        case LEADER_1_DONE:
            if (t < 2.f) break;
            setCurrentRecord();
            switchState(ROUND_WAIT);
            break;
        case ROUND_WAIT: {
            const ks::RoundRecord* last = getLastRound();
            // After a goal the wait is 1.6 s, leaving time for the score effect; otherwise it is
            // 0.6 s, also when there is no last round. setCurrentRecord has already moved on, so
            // the round just played is the last one here.
            if (t >= (last != nullptr && last->IsAttackWin ? 1.6f : 0.6f)) switchState(START_ROUND);
            break;
        }
        case START_ROUND: {
            NotificationScene* overlay = NotificationScene::current();
            if (roundIndex_ == kTutorialSkipRound &&
                GlobalData::sharedGlobalData()->getUserbase().Tutorial && overlay != nullptr)
                overlay->showSkipTutorial();
            switchState(OPEN_TACTICS);
            if (overlay != nullptr) overlay->setNoTouchTime(0.f);
            break;
        }
        case OPEN_TACTICS:
            // If no window could be opened, this scene stays current. TACTICS_CLOSED then passes
            // at its next step and the round is still booked.
            openTacticsWindow();
            switchState(TACTICS_CLOSED);
            break;
        case TACTICS_CLOSED:
            // Steps only once the window has gone again.
            if (QuorvelLib::Director::getCurrentScene() != this) break;
            if (NotificationScene* overlay = NotificationScene::current())
                overlay->updateTimeLabel();
            switchState(ROUND_RESULT);
            break;
        case ROUND_RESULT:
            roundResult();
            break;
        case MATCH_END:
            if (t >= 1.f) handOn();
            break;
        case SKIPPED:
            handOn();
            break;
        case SHOW_JUMP:
            if (t < 0.5f) break;
            // Everyone taking part in the round hops in place. The ids are looked up in cards_, so
            // empty slots and players without a card are passed over.
            if (const ks::RoundRecord* round = getCurrentRound()) {
                for (int32_t id :
                     {round->AttackPlayer0, round->AttackPlayer1, round->AttackPlayer2,
                      round->DefendPlayer0, round->DefendPlayer1, round->DefendPlayer2}) {
                    Actor* card = getCard(id);
                    if (card == nullptr) continue;
                    engine::ActionInterval* jump =
                        engine::JumpBy::create(0.8f, engine::Vec2(0.f, 0.f), 60.f, 1);
                    jump->setTag(kRoundJumpTag);
                    card->runAction(jump);
                }
            }
            switchState(JUMP_WAIT);
            break;
        case JUMP_WAIT:
            // One second covers the 0.8 s hop before the window hides the table.
            if (t >= 1.f) switchState(OPEN_TACTICS);
            break;
        default:
            break;
    }
}

void ScnGameBattle::openTacticsWindow() {
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr) return;
    ScnTacticsWindow* window = ScnTacticsWindow::create_noinit();
    if (window == nullptr) return;
    window->setTacticsId(round->TacticsID);
    window->setTacticsName(round->TacticsName);
    window->setRoundRecord(*round);
    // The last record is handed over only if there is one, so the first window keeps its default.
    if (const ks::RoundRecord* last = getLastRound()) window->setLastRecord(*last);
    window->setClub_0(Club_0_);
    window->setClub_1(Club_1_);
    window->setEndTime(round->Time);
    // Start and end span the tactic's rounded length, and the start equals the clock position set
    // by setCurrentRecord.
    window->setStartTime(round->Time - tacticSeconds_);
    window->setRound(roundIndex_);
    // The window gets its data before it is initialised. If that fails it isn't pushed, and the
    // state machine goes on without it.
    if (window->doinit() == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(window);
}

// Books the finished round: a won attack adds a goal to the attacking side on the table and the
// overlay, then either the next round is prepared or the match ends. The goals are counted in
// shownScore_, apart from the final score in GameResult_ that skip uses.
void ScnGameBattle::roundResult() {
    const ks::RoundRecord* round = getCurrentRound();
    NotificationScene* overlay = NotificationScene::current();
    if (round != nullptr && round->IsAttackWin) {
        const int side = round->AttackClub == 0 ? 0 : 1;
        ++shownScore_[side];
        if (scoreDigits_[side] != nullptr) scoreDigits_[side]->setNumber(shownScore_[side], true);
        if (auto* effect = getControlByName<engine::ParticleSystem>(
                QuorvelLib::string_format("scoreEffect%d", side)))
            effect->resetSystem();
        if (overlay != nullptr) {
            if (side == 0)
                overlay->setScore0(shownScore_[0]);
            else
                overlay->setScore1(shownScore_[1]);
        }
    }
    // Advanced after the result was read, as round still refers to the old index. With three
    // records, finishing index 2 makes it 3 and the match ends. An empty list books no goal and
    // ends as well.
    ++roundIndex_;
    if (static_cast<size_t>(roundIndex_) < GameResult_.RoundRecords.size()) {
        // Runs before the next record is selected, so the cards show the HP left by the round that
        // has just ended.
        updateHp();
        setCurrentRecord();
        switchState(ROUND_WAIT);
        return;
    }
    if (overlay != nullptr) overlay->moveToTime(GameResult_.GameFullTime, 0.5f);
    switchState(MATCH_END);
}

void ScnGameBattle::skip() {
    // A second skip, or one made after the end screen was requested, does nothing. Without this
    // the state would return to SKIPPED and handOn would push another screen.
    if (getState() == SKIPPED || getState() == HANDED_ON) return;
    skipped_ = true;
    if (NotificationScene* overlay = NotificationScene::current()) {
        // The overlay jumps straight to the recorded final score and full time, since the
        // remaining rounds won't be counted one by one.
        overlay->setScore0(GameResult_.Score0);
        overlay->setScore1(GameResult_.Score1);
        overlay->setTime(GameResult_.GameFullTime);
        overlay->updateTimeLabel();
    }
    switchState(SKIPPED);
}

void ScnGameBattle::skipGame() {
    if (s_currentGameBattle == nullptr) return;
    // The state is changed before the scenes above are popped, so the battle hands on to the end
    // screen as soon as it steps again instead of resuming the round.
    s_currentGameBattle->skip();
    QuorvelLib::Director::popSceneToFirstWithDuration<engine::TransitionFlipX, ScnGameBattle>(0.8f);
}

void ScnGameBattle::handOn() {
    // Leaving the current state first means the end screen is requested once, even if
    // createEndScreen returns null.
    switchState(HANDED_ON);
    QuorvelLib::Scene* next = ScnAmazingBattle::createEndScreen(GameResult_);
    ui::setTouch(false);
    if (next != nullptr) QuorvelLib::Director::pushScene(next);
}

// ---- Class-wide helpers ----------------------------------------------------------------------

void ScnGameBattle::stopAllOnceParticle(QuorvelLib::NodeContainer* container) {
    if (!container) return;
    // Covers the names "OP0" to "OP9"; a layout may have fewer, and missing ones are passed over.
    for (int i = 0; i < 10; ++i) {
        auto* particle = container->getControlByName<engine::ParticleSystem>(
            QuorvelLib::string_format("OP%d", i));
        if (particle) particle->stopSystem();
    }
}

// The last parameter is unnamed and has no effect on the card. Null is returned when the node or
// the player is missing.
QuorvelLib::Actor* ScnGameBattle::setPlayer(QuorvelLib::Scene* scene, engine::Node* node,
                                            APlayer* player, bool) {
    if (!node || !player) return nullptr;
    return MenuStorage::setPlayerCard(scene, node, player->getPlayerData(), false, false, false,
                                      false);
}

// Gives a card its scale from its position code and side. Code 20 gives 0.2 for side 0 and 0.4 for
// side 1, while code 30 gives 0.3 for both. An unknown code or side gives 0, which makes the card
// invisible, so a new position needs an entry here. The -1 values pad rows with five codes.
float ScnGameBattle::cardScale(int side, int code) {
    if (side != 0 && side != 1) return 0.f;
    struct Row {
        int codes[6];
        float scale[2];
    };
    // The depth of a position on the pitch, near side large.
    static const Row kRows[] = {
        {{10, 30, 60, 90, 120, 150}, {0.3f, 0.3f}},   {{20, 50, 80, 110, 140, -1}, {0.2f, 0.4f}},
        {{31, 61, 91, 121, 151, -1}, {0.25f, 0.35f}}, {{32, 62, 92, 122, 152, -1}, {0.35f, 0.25f}},
        {{40, 70, 100, 130, 160, -1}, {0.4f, 0.2f}},
    };
    for (const Row& row : kRows)
        for (int c : row.codes)
            if (c == code) return row.scale[side];
    return 0.f;
}

void ScnGameBattle::flipAllText(QuorvelLib::NodeContainer* container) {
    // NodeContainer and Node are separate types here, so the cast yields null for a container that
    // isn't a node as well as for a null argument.
    BattleCards::mirrorTexts(dynamic_cast<engine::Node*>(container));
}

void ScnGameBattle::setAnimActorPlayerColor(engine::Node* actor, bool flag) {
    BattleCards::setTeamColours(actor, flag);
}

// Lets a text fly in letter by letter, each from half a screen above or below its place. The
// letters are split and measured first, because the total width is needed to centre the row on the
// node.
void ScnGameBattle::showSkillName(const std::string& text, engine::Node* node,
                                  const engine::Color3B& fill, const engine::Color3B& stroke,
                                  bool fromTop, float delay) {
    if (node == nullptr) return;
    // One label per character, not per byte.
    std::vector<std::string> letters;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In UTF-8 a byte of the form 10xxxxxx continues a character. For C3 A9, C3 opens a new
        // entry and A9 joins it, so both bytes reach one label. A continuation byte at the very
        // start opens its own entry.
        if ((byte & 0xC0) == 0x80 && !letters.empty())
            letters.back() += text[i];
        else
            letters.emplace_back(1, text[i]);
    }
    std::vector<engine::LabelTTF*> labels;
    float width = 0.f;
    for (const std::string& letter : letters) {
        engine::LabelTTF* label = engine::LabelTTF::create(letter, kDisplayFont, 50.f);
        if (label == nullptr) continue;
        label->setFontFillColor(fill);
        label->enableStroke(stroke, 5.f);
        labels.push_back(label);
        width += label->getContentSize().width;
    }
    const float rise = QuorvelLib::ScreenMetrics::s_designHeight / 2.f;
    // Letters 20 and 30 wide start at x = -25 and get their centres at -15 and 10, which centres
    // the row on the node.
    float x = -width / 2.f;
    for (size_t i = 0; i < labels.size(); ++i) {
        engine::LabelTTF* label = labels[i];
        const float w = label->getContentSize().width;
        const engine::Vec2 place(x + w / 2.f, 0.f);
        x += w;
        label->setPosition(engine::Vec2(place.x, fromTop ? rise : -rise));
        label->setOpacity(0);
        node->addChild(label);
        // Letters start 0.1 s apart, which is also how long each flight takes. With a delay of 0.3
        // the third letter leaves at 0.5 s, just as the second lands.
        label->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay + 0.1f * static_cast<float>(i)),
             engine::Spawn::create(
                 {engine::MoveTo::create(0.1f, place), engine::FadeIn::create(0.1f)})}));
    }
}

void ScnGameBattle::setPlayerHp(QuorvelLib::NodeContainer* card, double hp) {
    if (card == nullptr) return;
    for (int i = 0; i < 10; ++i)
        if (engine::Node* pip = card->getControlByName(QuorvelLib::string_format("%d", i)))
            pip->setVisible(static_cast<double>(i) < 2.0 * hp);
}

}  // namespace ferv
