/*
 * Builds the battle scene from two clubs and a match record, advances it frame by frame, and
 * handles its skip, speed and score controls. createBattle stores the clubs and the record before
 * onInit, because the set-up reads them for names, card preparation and the speed step. From then
 * on onUpdate steps the state machine through the handler table steps_ and refreshes the ball,
 * camera, depth order, clock and buttons. Speed and skip also act outside the scene, on
 * GlobalData, the engine's scheduler and the NotificationScene overlay, so the destructor has to
 * put the time scales back. Most node pointers are looked up once during set-up and may be null
 * where a layout lacks the node.
 */
#include "match/ScnAmazingBattle.h"

#include <algorithm>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "match/AClub.h"
#include "match/BattleNodeHelpers.h"
#include "match/BattleSlots.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/LabelTextureCache.h"
#include "quorvel/controls/ZelkLEDNumber.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using namespace battlenodes;

// The VIP row of the user; null when the level is outside the table.
const ks::structVipItem* vipRow() {
    // The result points into GlobalData's own table, so use it at once and do not keep it across a
    // reload of the definitions. The level is the row index: with 13 rows, levels 0 to 12 have a
    // row and level 13 gives null.
    GlobalData* data = GlobalData::sharedGlobalData();
    const int vip = data->getUserbase().VIP;
    const std::vector<ks::structVipItem>& table = data->getGlobalVals().VIPDef;
    if (vip < 0 || static_cast<size_t>(vip) >= table.size()) return nullptr;
    return &table[static_cast<size_t>(vip)];
}

// Rows with this many speed steps also let the user skip at once.
constexpr int kSkipSpeedSteps = 5;

}  // namespace

// A plain pointer that holds no reference: setInitParams sets it, and the destructor or a failed
// createBattle clears it. Read it with a null check.
ScnAmazingBattle* ScnAmazingBattle::s_currentAmazingBattle = nullptr;

// Gives back the references the scene took itself and undoes its changes to shared engine state.
// Nodes that are merely children of the scene are not released here, since the node tree owns
// them.
ScnAmazingBattle::~ScnAmazingBattle() {
    // A newer battle may have taken the pointer before this one is destroyed; clearing it without
    // the test would hide the running battle from the script functions.
    if (s_currentAmazingBattle == this) s_currentAmazingBattle = nullptr;
    // A card leaves this map when it is placed, so just the cards that never reached the pitch are
    // still held here.
    for (auto& side : preparedCards_)
        for (auto& entry : side) entry.second->release();
    for (engine::Ref* held : heldAhead_) held->release();
    // The particle parent is global to the engine. It is cleared only while it is still this
    // pitch, because another scene may have set its own by now, and a pointer left on this one
    // would dangle.
    if (land_ != nullptr && engine::ParticleSystem::getGlobalParent() == land_)
        engine::ParticleSystem::setGlobalParent(nullptr);
    for (QuorvelLib::ZelkLEDNumber*& digits : scoreDigits_) engine::releaseAndClear(digits);
    QuorvelLib::SoundUtils::switchMusic(kMenuMusic, -1);
    // The engine too: a battle that goes mid-match must not leave every later
    // screen running fast.
    GlobalData::sharedGlobalData()->setTimeScale(1);
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
}

// The latest scene to run this wins; an older battle that is still waiting to be freed loses the
// pointer and leaves it alone when it goes.
bool ScnAmazingBattle::setInitParams() {
    s_currentAmazingBattle = this;
    return true;
}

ScnAmazingBattle* ScnAmazingBattle::createBattle(std::shared_ptr<AClub> club0,
                                                 std::shared_ptr<AClub> club1,
                                                 const ks::GameResult& result) {
    ScnAmazingBattle* battle = create_noinit();
    if (battle == nullptr) {
        engine::log("battle: the scene cannot be made");
        return nullptr;
    }
    // These three calls must come before onInit, which fills in empty clubs for null ones and
    // counts the record's rounds.
    battle->setClub_0(std::move(club0));
    battle->setClub_1(std::move(club1));
    battle->setGameResult(result);
    if (!battle->onInit()) {
        // The pool frees it at the end of the frame; until then nothing may
        // take it for the running battle.
        if (s_currentAmazingBattle == battle) s_currentAmazingBattle = nullptr;
        engine::log("battle: the match cannot start");
        return nullptr;
    }
    battle->checkOrientation();
    return battle;
}

// Builds the scene in an order that matters: the pitch first, since nearly all later steps need
// its nodes, then the top bar, then the speed, whose icon goes on a top bar button, and last the
// cards and spares. Only a missing pitch makes it fail; a missing top bar or name label is
// skipped.
bool ScnAmazingBattle::onInit() {
    // A match handed over without a club plays against an empty one.
    if (!Club_0_) Club_0_ = std::make_shared<AClub>();
    if (!Club_1_) Club_1_ = std::make_shared<AClub>();

    loadCCB(kLayoutFile);
    land_ = getControlByName<QuorvelLib::Actor>("land");
    landScreen_ = getControlByName("landScreen");
    realLand_ = land_ != nullptr ? land_->getControlByName("realLand") : nullptr;
    if (land_ == nullptr || landScreen_ == nullptr || realLand_ == nullptr) {
        engine::log("battle: %s has no pitch (land, landScreen, realLand) %s", kLayoutFile,
                    QuorvelLib::LayoutLoader::getLastError().c_str());
        return false;
    }
    landTop_ = pitchNode("landTop");
    landBottom_ = pitchNode("landBottom");
    showNode(pitchNode("sky"), false);
    // Removing the pitch from its parent drops the parent's reference, which may be the last one.
    // The extra reference keeps the pitch alive until landScreen_ has taken its own, and the false
    // argument leaves its actions and callbacks in place.
    land_->retain();
    land_->removeFromParentAndCleanup(false);
    landScreen_->addChild(land_);
    land_->release();
    // Zero seconds puts the view at the left end at once; running the camera and depth order here
    // gives the first drawn frame a settled picture, before any onUpdate.
    moveLand(LandView::Left, 0.f);
    updateCamera();
    updateItemOrder();

    // Particle effects then move with the scrolling pitch instead of staying fixed to the screen.
    // The destructor undoes this.
    engine::ParticleSystem::setGlobalParent(land_);
    QuorvelLib::SoundUtils::switchMusic(kBattleMusic, -1);
    setUseGrayBuffer(false);
    // A match plays for a long time without a touch, and the device would otherwise dim or lock
    // the screen.
    DeviceServices::setIdleTimerDisabled(true);

    scaleNode(getControlByName("abilityNodeL"), 0.f);
    scaleNode(getControlByName("abilityNodeR"), 0.f);
    if (engine::Node* name = getControlByName("leftName")) {
        setText(name, club(0).getTeamData().Name);
        // The two names start 400 units out on opposite sides of their parents' origin.
        name->setPositionX(-400.f);
    }
    if (engine::Node* name = getControlByName("rightName")) {
        setText(name, club(1).getTeamData().Name);
        name->setPositionX(400.f);
    }

    topBar_ = QuorvelLib::Actor::create(kTopBarFile, this);
    if (topBar_ != nullptr) {
        // Without a holder in the layout the bar hangs on the scene itself, so the score and clock
        // are still shown.
        engine::Node* holder = getControlByName("topbar");
        (holder != nullptr ? holder : this)->addChild(topBar_);
        topBar_->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        setText(topBar_, "name0", club(0).getTeamData().Name);
        setText(topBar_, "name1", club(1).getTeamData().Name);
        setText(topBar_, "score0", "0");
        setText(topBar_, "score1", "0");
        setText(topBar_, "time", "0'0\"");
        setText(topBar_, "round", ui::textOf(kRoundText));
        playOnce(topBar_, "fadeinbutton");
        // updateClock and updateButtons run each frame, so the nodes are kept here rather than
        // searched for by name. They stay null if the bar could not be made.
        clockNode_ = topBarNode("timeprogressnode");
        clockLabel_ = topBarNode("time");
        skipButton_ = topBarNode("btnSkip");
        speedButton_ = topBarNode("btnSpeed");
        showNode(skipButton_, false);
        if (skipButton_ != nullptr) regeisterControl("btnSkip", skipButton_);
        if (speedButton_ != nullptr) regeisterControl("btnSpeed", speedButton_);
    }

    // Needs the record for its round count, and applySpeed needs speedButton_ from the top bar, so
    // both come after those are set.
    readSpeedStep();
    applySpeed();

    for (const char* name : {"leftGoalHp", "rightGoalHp"}) showNode(getControlByName(name), true);
    // Read as the duels read them: the bars may sit in the goal nodes' own layouts.
    for (const char* name : {"leftGoalHp:pb", "rightGoalHp:pb"})
        if (auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(panelNode(name)))
            bar->setLength(kGoalHpLength);

    prepareClubCards(0);
    prepareClubCards(1);
    prepareSpares();

    PauseBattle_ = false;
    updateButtons();
    // The loading cover goes only after the cards and spares are made, so the slow part of the
    // set-up stays hidden.
    if (NotificationScene* overlay = NotificationScene::current()) overlay->hideWebLoading();
    stockFirstTexts();
    return true;
}

void ScnAmazingBattle::stockFirstTexts() {
    // The texts the rounds show first (names, power, scores) and the coach's
    // picture take these, made once the set-up's own labels are done.
    constexpr std::size_t kFirstTexts = 12;
    engine::LabelTTF::stockSpareTextures(kFirstTexts);
    QuorvelLib::LabelTextureCache::sharedLabelTextureCache()->stockSpareEntries(kFirstTexts);
    GlobalData::sharedGlobalData()->preparePictureRoom(coach_, "");
}

// The strings are the names the layout's buttons and timelines use, so renaming one here means
// changing the layout too. The base class registers its own handlers first.
void ScnAmazingBattle::registerCallBackFuncs() {
    ScnInGameHeader::registerCallBackFuncs();
    registerCallFuncHandle("onChangeScore", &ScnAmazingBattle::onChangeScore);
    registerMenuEventHandle("onSkip", &ScnAmazingBattle::onSkip);
    registerMenuEventHandle("onSpeed", &ScnAmazingBattle::onSpeed);
}

void ScnAmazingBattle::registerStateSolvers() {
    using B = ScnAmazingBattle;
    // Pairs each state with its handler. A new state needs a row here, or entering it stops the
    // playback because stepState finds nothing to run.
    const struct {
        int state;
        void (B::*solver)();
    } table[] = {
        {GAME_LEFT_FADEIN, &B::solver_update_GAME_LEFT_FADEIN},
        {GAME_LEFT_FADEIN_WAITING, &B::solver_update_GAME_LEFT_FADEIN_WAITING},
        {GAME_LEADER_SKILL_0, &B::solver_update_GAME_LEADER_SKILL_0},
        {GAME_LEADER_SKILL_0_WAITING, &B::solver_update_GAME_LEADER_SKILL_0_WAITING},
        {GAME_LAND_TO_RIGHT, &B::solver_update_GAME_LAND_TO_RIGHT},
        {GAME_LAND_TO_RIGHT_WAITING, &B::solver_update_GAME_LAND_TO_RIGHT_WAITING},
        {GAME_RIGHT_FADEIN, &B::solver_update_GAME_RIGHT_FADEIN},
        {GAME_RIGHT_FADEIN_WAITING, &B::solver_update_GAME_RIGHT_FADEIN_WAITING},
        {GAME_LEADER_SKILL_1, &B::solver_update_GAME_LEADER_SKILL_1},
        {GAME_LEADER_SKILL_1_WAITING, &B::solver_update_GAME_LEADER_SKILL_1_WAITING},
        {GAME_CENTER_LAND, &B::solver_update_GAME_CENTER_LAND},
        {GAME_CENTER_LAND_WAITING, &B::solver_update_GAME_CENTER_LAND_WAITING},
        {GAME_REF_START, &B::solver_update_GAME_REF_START},
        {GAME_REF_START_WAITING, &B::solver_update_GAME_REF_START_WAITING},
        {GAME_ROUND_CLOSE, &B::solver_update_GAME_ROUND_CLOSE},
        {GAME_ROUND_CLOSE_WAITING, &B::solver_update_GAME_ROUND_CLOSE_WAITING},
        {GAME_LAND_TO_BATTLE, &B::solver_update_GAME_LAND_TO_BATTLE},
        {GAME_LAND_TO_BATTLE_WAITING, &B::solver_update_GAME_LAND_TO_BATTLE_WAITING},
        {GAME_PLAYER_FADE_OUT, &B::solver_update_GAME_PLAYER_FADE_OUT},
        {GAME_PLAYER_FADE_OUT_WAITING, &B::solver_update_GAME_PLAYER_FADE_OUT_WAITING},
        {GAME_COACH_LUANRU, &B::solver_update_GAME_COACH_LUANRU},
        {GAME_COACH_LUANRU_WAITING, &B::solver_update_GAME_COACH_LUANRU_WAITING},
        {GAME_STEP_ACTION, &B::solver_update_GAME_STEP_ACTION},
        {GAME_STEP_ACTION_WAITING, &B::solver_update_GAME_STEP_ACTION_WAITING},
        {GAME_GOAL, &B::solver_update_GAME_GOAL},
        {GAME_GOAL_WATING, &B::solver_update_GAME_GOAL_WATING},
        {GAME_ATTACKEND, &B::solver_update_GAME_ATTACKEND},
        {GAME_ATTACKEND_WAITING, &B::solver_update_GAME_ATTACKEND_WAITING},
        {GAME_MATCH_END, &B::solver_update_GAME_MATCH_END},
        {GAME_MATCH_END_WAITING, &B::solver_update_GAME_MATCH_END_WAITING},
        {GAME_SKIP, &B::solver_update_GAME_SKIP},
    };
    // The machine gets the same callback for all states; steps_ holds the real handler, which
    // stepState looks up by the current state.
    for (const auto& entry : table) {
        steps_[entry.state] = entry.solver;
        registerStateSolver(entry.state, kPhaseStep, &ScnAmazingBattle::stepCurrentState);
    }
}

// A state without an entry does nothing. GAME_HANDED_ON relies on this: it has no row in the
// table, so the machine rests there.
void ScnAmazingBattle::stepState(int current) {
    auto step = steps_.find(current);
    if (step != steps_.end()) (this->*(step->second))();
}

void ScnAmazingBattle::initMachine() {
    // A skip before the first frame has already chosen the state.
    if (getState() == -1) switchState(GAME_LEFT_FADEIN);
}

// A pause stops only the state machine; the ball, camera, depth order, clock and buttons are still
// refreshed. The step runs first so that these see what it changed in the same frame, and the
// camera comes after the ball it follows.
void ScnAmazingBattle::onUpdate(float dt) {
    // Made without its initialisation: there is no pitch to play on.
    if (land_ == nullptr) return;
    if (!PauseBattle_) doStep(dt);
    updateBall();
    updateCamera();
    updateItemOrder();
    updateClock();
    updateButtons();
}

// ---- Skip ------------------------------------------------------------------------------

bool ScnAmazingBattle::isSkipAllowed() {
    // The overlay's flag is tested first, so neither a replay nor a VIP row can allow a skip while
    // it is off.
    NotificationScene* overlay = NotificationScene::current();
    if (overlay == nullptr || !overlay->getEnableSkip()) return false;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (data->getReplayMode()) return true;
    const ks::structVipItem* row = vipRow();
    if (data->getUserbase().VIP >= 1 && row != nullptr && row->Speed >= kSkipSpeedSteps)
        return true;
    ScnAmazingBattle* battle = s_currentAmazingBattle;
    if (battle == nullptr) return false;
    const int round = battle->getRoundIndex();
    const ks::MatchMode::type mode = data->getCurGameMode();
    // The round index needed depends on the mode: 2 for these two, 1 for a normal or hard stage
    // below getOldNextStageId, and 3 for the rest. With that id at 7, stage 5 can be skipped from
    // index 1, while stage 7 falls through to the last line and waits for index 3.
    if (mode == ks::MatchMode::MODE_PVP || mode == ks::MatchMode::MODE_REPUTATION) return round > 1;
    const bool stage = mode == ks::MatchMode::MODE_NORMAL || mode == ks::MatchMode::MODE_HARD;
    if (stage && data->getCurrentStageId() < data->getOldNextStageId()) return round >= 1;
    return round > 2;
}

void ScnAmazingBattle::skip() {
    // A second tap, or a call from the overlay after the button, must not enter the skip state
    // again, nor pull the machine back once the next screen is up.
    if (getState() == GAME_SKIP || getState() == GAME_HANDED_ON) return;
    skipped_ = true;
    if (NotificationScene* overlay = NotificationScene::current()) {
        // The final score comes from the record in GlobalData, the time from the scene's own copy.
        // Score0_ and Score1_ keep the goals shown so far.
        const ks::GameResult& record = GlobalData::sharedGlobalData()->getGameResult();
        overlay->setScore0(record.Score0);
        overlay->setScore1(record.Score1);
        overlay->setTime(GameResult_.GameFullTime);
        overlay->updateTimeLabel();
    }
    switchState(GAME_SKIP);
}

void ScnAmazingBattle::onSkip(engine::Ref*) {
    skip();
    // skip() leaves the button alone, as it can also be called without a tap; hiding it here
    // answers the tap at once.
    showNode(skipButton_, false);
    QuorvelLib::ZelkTutorial::setTutorialParam("USE_SKIP_BUTTON", 1);
}

// ---- Speed ------------------------------------------------------------------------------

bool ScnAmazingBattle::isSpeedAllowed() const {
    NotificationScene* overlay = NotificationScene::current();
    return overlay != nullptr && overlay->getEnableSpeed() &&
           GameResult_.RoundRecords.size() >= static_cast<size_t>(kSpeedRounds);
}

// The step is stored per user id. It reads RoundRecords, so the record must be set first, and it
// only fills AnimSpeed_; applySpeed must follow for it to take effect.
void ScnAmazingBattle::readSpeedStep() {
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::config& config = data->getConfig();
    const int32_t user = data->getUserbase().Id;
    if (GameResult_.RoundRecords.size() < static_cast<size_t>(kSpeedRounds)) {
        // A short match always plays at the first step, and so does the next.
        config.GameSpeed[user] = 0;
        // Thrift uses this flag to tell whether an optional field is present, so it is set
        // together with the map before saving.
        config.__isset.GameSpeed = true;
        data->saveConfig();
        AnimSpeed_ = 0;
        return;
    }
    // find is used rather than the index operator so that reading adds no entry for a user without
    // one. A saved 7 becomes 3 and a saved -2 becomes 0.
    auto saved = config.GameSpeed.find(user);
    // A step from a damaged settings file stays within the steps there are.
    AnimSpeed_ =
        saved == config.GameSpeed.end() ? 0 : std::clamp(saved->second, 0, kMaxSpeedSteps - 1);
}

// Step 2, for example, gives GlobalData the scale 3 and the scheduler 3.0. The scheduler belongs
// to the Director, not to this scene, so the scale reaches whatever else it runs.
void ScnAmazingBattle::applySpeed() {
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setTimeScale(AnimSpeed_ + 1);
    data->setShouldShowAnim(true);
    engine::Director::getInstance()->getScheduler()->setTimeScale(
        static_cast<float>(data->getTimeScale()));
    setSpeedIcon(AnimSpeed_);
}

// Does not touch the saved settings, so the user's chosen step is still there for the next match.
void ScnAmazingBattle::resetSpeed() {
    AnimSpeed_ = 0;
    applySpeed();
}

// Moves to the next step the user's VIP row allows, wraps to 0 after the last, and saves the
// choice before applying it.
void ScnAmazingBattle::onSpeed(engine::Ref*) {
    const ks::structVipItem* row = vipRow();
    // Without a row or a step there is nothing to cycle through.
    if (row == nullptr || row->Speed < 1) return;
    // A row with Speed 3 cycles 0, 1, 2, 0; one with Speed 5 is cut to 4 and cycles 0 to 3. The
    // modulo also brings back a step above the row's limit: step 3 with Speed 2 gives 4 % 2 = 0.
    const int steps = std::min<int>(row->Speed, kMaxSpeedSteps);
    AnimSpeed_ = (AnimSpeed_ + 1) % steps;
    GlobalData* data = GlobalData::sharedGlobalData();
    data->getConfig().GameSpeed[data->getUserbase().Id] = AnimSpeed_;
    data->getConfig().__isset.GameSpeed = true;
    data->saveConfig();
    applySpeed();
    QuorvelLib::ZelkTutorial::setTutorialParam("USE_SPEED_BUTTON", 1);
}

// Steps 0 to 3 pick the pictures 30069 to 30072. If the picture cannot be read the old icon stays,
// though the speed itself has already changed.
void ScnAmazingBattle::setSpeedIcon(int step) {
    auto* button = dynamic_cast<engine::MenuItemImage*>(speedButton_);
    if (button == nullptr) return;
    button->setScale(1.5f);
    const std::string picture =
        QuorvelLib::string_format("%s/%d.png", kSpeedIconFolder, kSpeedIconBase + step);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
    if (texture == nullptr) {
        engine::log("battle: the speed icon %s cannot be read", picture.c_str());
        return;
    }
    // A new texture does not change the part of it a sprite shows, so the rectangle is set as
    // well; otherwise a picture of another size would be cut or stretched wrongly.
    const engine::Rect rect(engine::Vec2(0.f, 0.f), texture->getContentSize());
    // All three button images get the icon, so pressing or disabling the button does not bring
    // back an old one. The cast also skips an image that is null.
    for (engine::Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) {
            sprite->setTexture(texture);
            sprite->setTextureRect(rect);
        }
    }
}

// ---- Score ------------------------------------------------------------------------------

void ScnAmazingBattle::onChangeScore(engine::Node*) {
    // Each call in a round the attackers won adds one goal, so the goal animation has to fire it
    // once per goal. Calls outside a round, or in a lost attack, change nothing.
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr || !round->IsAttackWin) return;
    NotificationScene* overlay = NotificationScene::current();
    // The attacking side scores, so the round's leftAttacks_ must still be in place when the
    // animation calls back.
    if (leftAttacks_) {
        ++Score0_;
        if (overlay != nullptr) overlay->setScore0(Score0_);
    } else {
        ++Score1_;
        if (overlay != nullptr) overlay->setScore1(Score1_);
    }
    // The digits live in the goal animation and are null when it has none; the top bar is updated
    // either way.
    if (scoreDigits_[0] != nullptr) scoreDigits_[0]->setNumber(Score0_, true);
    if (scoreDigits_[1] != nullptr) scoreDigits_[1]->setNumber(Score1_, true);
    setTopBarText("score0", std::to_string(Score0_));
    setTopBarText("score1", std::to_string(Score1_));
}

// ---- Registries -------------------------------------------------------------------------

AClub& ScnAmazingBattle::club(int side) const {
    // The fallback lets callers use the reference without a null test. It is one object shared by
    // all battles, so nothing should be written to it. Side 0 is the left club and any other value
    // the right one.
    static AClub empty;
    const std::shared_ptr<AClub>& held = side == 0 ? Club_0_ : Club_1_;
    return held ? *held : empty;
}

AClub& ScnAmazingBattle::attackingClub() const { return club(leftAttacks_ ? 0 : 1); }

AClub& ScnAmazingBattle::defendingClub() const { return club(leftAttacks_ ? 1 : 0); }

// Null both when the scene has no pitch and when the pitch has no such node, so callers need just
// one test.
engine::Node* ScnAmazingBattle::pitchNode(const std::string& name) const {
    return land_ != nullptr ? land_->getControlByName(name) : nullptr;
}

engine::Node* ScnAmazingBattle::topBarNode(const std::string& name) const {
    return topBar_ != nullptr ? topBar_->getControlByName(name) : nullptr;
}

void ScnAmazingBattle::setTopBarText(const char* name, const std::string& text) {
    setText(topBar_, name, text);
}

// allCards_ also holds the ball under kBallId, so looking up that id returns the ball rather than
// a player's card.
QuorvelLib::Actor* ScnAmazingBattle::getCard(int playerId) const {
    auto it = allCards_.find(playerId);
    return it == allCards_.end() ? nullptr : it->second;
}

QuorvelLib::Actor* ScnAmazingBattle::getRoundCard(std::string_view name) const {
    // An unknown name gives a negative slot, which must not reach the array. A known slot may
    // still hold null when the round leaves it empty.
    const int slot = BattleSlots::roundSlot(name);
    return slot >= 0 ? roundCards_[slot] : nullptr;
}

QuorvelLib::Actor* ScnAmazingBattle::getHeadCard(std::string_view name) const {
    const int slot = BattleSlots::headSlot(name);
    return slot >= 0 ? headCards_[slot] : nullptr;
}

const std::string& ScnAmazingBattle::getRoundPlayerName(std::string_view slot) const {
    // Returning a reference needs a string that outlives the call, hence the static. For a valid
    // slot the reference is to the scene's own entry, so copy the name if it must outlast the
    // round.
    static const std::string none;
    const int index = BattleSlots::roundSlot(slot);
    return index >= 0 ? roundNames_[index] : none;
}

bool ScnAmazingBattle::isRoundCard(const QuorvelLib::Actor* card) const {
    // Empty slots hold null, so without this test a null card would match one of them and count as
    // a round card.
    if (card == nullptr) return false;
    for (const QuorvelLib::Actor* roundCard : roundCards_)
        if (roundCard == card) return true;
    return false;
}

const ks::RoundRecord* ScnAmazingBattle::getCurrentRound() const {
    // Goes by currentRound_, not RoundIndex_; its starting value of -1 gives null. The pointer
    // leads into GameResult_ and is no longer valid after setGameResult.
    if (currentRound_ < 0 || static_cast<size_t>(currentRound_) >= GameResult_.RoundRecords.size())
        return nullptr;
    return &GameResult_.RoundRecords[static_cast<size_t>(currentRound_)];
}

engine::Vec2 ScnAmazingBattle::getPoint(std::string_view name) const { return points_.get(name); }

std::string ScnAmazingBattle::cardSpotName(int side, int code, const ks::TeamFormation& formation) {
    // The side digit comes straight before the code, so side 1 and code 41 give "141".
    std::string name = QuorvelLib::string_format("%d%d", side, code);
    // Codes up to 19 and multiples of ten keep the plain name; only the slots beside a centre
    // position can get the suffix.
    if (code > 19 && code % 10 != 0) {
        // The slot beside a centre position that the formation does not use
        // has a spot of its own.
        const int centre = (code / 10 - 2) / 3 * 30 + 30;
        // For side 1 and code 41 the name becomes "141N" when the formation has no entry for 30.
        // The cast matches the map's key type, and count leaves the formation unchanged.
        if (formation.TeamPositions.position2players.count(static_cast<int16_t>(centre)) == 0)
            name += "N";
    }
    return name;
}

}  // namespace ferv
