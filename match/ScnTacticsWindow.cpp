/*
 * Plays one round's attack as a moving diagram with up to three duels, following the result
 * already held in RoundRecord_. onInit builds the scene and holds the diagram at its start until
 * fadeIn ends; then it runs, and callFight interrupts it for a duel. The duel goes through PAUSE,
 * PREPARE, FIGHT, KILL_LOSER, KILL_WAIT and RESUME back to PLAYING, with FightIndex_ and Failed_
 * carrying its number and outcome. A lost duel closes the window; a diagram that reaches its end
 * leads to GOAL or ATTACK_FAILED.
 */
#include "match/ScnTacticsWindow.h"

#include <algorithm>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAnimFight0.h"
#include "match/ScnGameBattle.h"
#include "match/ScriptContext.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using battlenodes::playOnce;
using battlenodes::showNode;
using QuorvelLib::Actor;
using QuorvelLib::string_format;

constexpr int kRoundText = 38;
constexpr int kAttackerWonText = 42;
constexpr int kDefenderWonText = 43;
constexpr int kKeeperPosition = 10;

// Returns a pointer into the shared tactics table, or null for an unknown id. Callers turn null
// into a cost of zero or an empty name.
const ks::TacticsInfo* tacticInfo(const std::string& id) {
    const auto& tactics = GlobalData::sharedGlobalData()->getTacticsSystem().Tacticses;
    auto found = tactics.find(id);
    return found != tactics.end() ? &found->second : nullptr;
}

// Splits the cost evenly over the filters that are not empty: a cost of 30 with two filled filters
// gives 15 each.
double costOver(double cost, std::initializer_list<const std::string*> filters) {
    int filled = 0;
    for (const std::string* filter : filters) filled += filter->empty() ? 0 : 1;
    // A tactic without filters costs nothing rather than dividing by zero.
    return filled > 0 ? cost / filled : 0.0;
}

// Any number other than 0 and 1 falls through to the third duel, so callers must keep duel within
// 0 to 2. The three helpers below choose their fields in the same way.
int32_t duelId(const ks::RoundRecord& r, int duel, bool attacker) {
    if (attacker)
        return duel == 0 ? r.AttackPlayer0 : duel == 1 ? r.AttackPlayer1 : r.AttackPlayer2;
    return duel == 0 ? r.DefendPlayer0 : duel == 1 ? r.DefendPlayer1 : r.DefendPlayer2;
}

int duelSkill(const ks::RoundRecord& r, int duel, bool attacker) {
    if (attacker) return duel == 0 ? r.AttackSkill0 : duel == 1 ? r.AttackSkill1 : r.AttackSkill2;
    return duel == 0 ? r.DefendSkill0 : duel == 1 ? r.DefendSkill1 : r.DefendSkill2;
}

int32_t duelLegend(const ks::RoundRecord& r, int duel, bool attacker) {
    if (attacker)
        return duel == 0 ? r.Atk0LegendPlayer : duel == 1 ? r.Atk1LegendPlayer : r.Atk2LegendPlayer;
    return duel == 0 ? r.Def0LegendPlayer : duel == 1 ? r.Def1LegendPlayer : r.Def2LegendPlayer;
}

const std::string& duelLegendType(const ks::RoundRecord& r, int duel, bool attacker) {
    if (attacker)
        return duel == 0 ? r.Atk0LegendType : duel == 1 ? r.Atk1LegendType : r.Atk2LegendType;
    return duel == 0 ? r.Def0LegendType : duel == 1 ? r.Def1LegendType : r.Def2LegendType;
}

// Shows and hides the node n times over the time, ending shown.
engine::FiniteTimeAction* blink(float seconds, int times) {
    // Each repeat has one hidden and one shown half: 0.5 seconds and 4 times give 0.5 / 8 = 0.0625
    // seconds per half. times must be above zero.
    const float half = seconds / static_cast<float>(2 * times);
    return engine::Repeat::create(
        engine::Sequence::create({engine::DelayTime::create(half), engine::Hide::create(),
                                  engine::DelayTime::create(half), engine::Show::create()}),
        static_cast<unsigned>(times));
}

}  // namespace

ScnTacticsWindow* ScnTacticsWindow::s_current = nullptr;

ScnTacticsWindow::~ScnTacticsWindow() {
    // Another window may have become current since this one opened, so the pointer is cleared only
    // if it still names this one.
    if (s_current == this) s_current = nullptr;
    clearCurrentResultAnimation(resultAnimation_);
}

// Shares CostHp over the attack filters, while defendCost shares the same CostHp over the O
// filters, so the two can differ: a CostHp of 30 with three attack filters and one O filter gives
// 10 and 30.
double ScnTacticsWindow::attackCost(const std::string& tacticsId) {
    const ks::TacticsInfo* info = tacticInfo(tacticsId);
    if (info == nullptr) return 0.0;
    return costOver(info->CostHp, {&info->TecFilter0, &info->TecFilter1, &info->TecFilter2});
}

double ScnTacticsWindow::defendCost(const std::string& tacticsId) {
    const ks::TacticsInfo* info = tacticInfo(tacticsId);
    if (info == nullptr) return 0.0;
    return costOver(info->CostHp, {&info->OTecFilter0, &info->OTecFilter1, &info->OTecFilter2});
}

AClub* ScnTacticsWindow::sideClub(int side) const {
    return side == 0 ? Club_0_.get() : Club_1_.get();
}

// Reads the id from the round record and looks it up in the club of that role. With side 1
// attacking, a defender is looked up on side 1 - 1 = 0, in Club_0_. A bad duel number, an id of
// zero or less, or a missing club gives null, which callers take as an unfilled duel.
std::shared_ptr<APlayer> ScnTacticsWindow::duelPlayer(int duel, bool attacker) const {
    if (duel < 0 || duel > 2) return nullptr;
    const int32_t id = duelId(RoundRecord_, duel, attacker);
    AClub* club = sideClub(attacker ? attackSide() : 1 - attackSide());
    return id > 0 && club != nullptr ? club->getPlayer(id) : nullptr;
}

// ---- Opening -----------------------------------------------------------------------------------

bool ScnTacticsWindow::onInit() {
    // Empty clubs stand in for unset ones, so the name texts further down can read both clubs
    // without a null check.
    if (!Club_0_) Club_0_ = std::make_shared<AClub>();
    if (!Club_1_) Club_1_ = std::make_shared<AClub>();
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    s_current = this;
    const ks::TacticsInfo* info = tacticInfo(TacticsId_);
    ScnGameBattle::showSkillName(info != nullptr ? info->Name : std::string(),
                                 getControlByName("tacticsName"), engine::Color3B(255, 255, 0),
                                 engine::Color3B(0, 0, 0), true, 0.f);
    if (engine::Node* anchor = getControlByName("tacticsAnchor")) {
        tactic_ = BattleCards::createTacticActor(TacticsName_, this);
        if (tactic_ != nullptr) anchor->addChild(tactic_);
    }
    // 3 means that no attacker has been found yet. The loop keeps the lowest duel that has one,
    // and if none has, the value drops back to 0 so that it stays a usable duel number.
    firstDuel_ = 3;
    for (int i = 0; i < 3; ++i) {
        putFaces(i, true);
        if (duelPlayer(i, true) && firstDuel_ == 3) firstDuel_ = i;
    }
    for (int i = 0; i < 3; ++i) putFaces(i, false);
    if (firstDuel_ == 3) firstDuel_ = 0;
    shotPlayer_ = duelPlayer(2, true);

    const bool rightAttacks = attackSide() == 1;
    if (tactic_ != nullptr && rightAttacks) {
        // The diagram is drawn for the left side; the right side's attack
        // turns it round, its players drawn in the reverse order.
        battlenodes::scaleNode(tactic_->getControlByName("root"), -1.f);
        battlenodes::scaleNode(tactic_->getControlByName("land"), -1.f);
        if (engine::Node* players = tactic_->getControlByName("players")) {
            // The list is copied first, so reordering cannot disturb the walk. With three children
            // the new orders are 6, 5 and 4: the one drawn first before is now drawn last, on top.
            const std::vector<engine::Node*> children = players->getChildren();
            const int n = static_cast<int>(children.size());
            for (int k = 0; k < n; ++k)
                players->reorderChild(children[static_cast<size_t>(k)], 2 * n - k);
        }
    }
    showNode(getControlByName("leftAttack"), !rightAttacks);
    showNode(getControlByName("rightAttack"), rightAttacks);
    // Starting the timeline and pausing it at once puts the diagram in its opening pose.
    // updateTactics runs in between to centre the ball without a step limit, as this is its first
    // placement. The timeline is started again when fadeIn completes.
    if (tactic_ != nullptr) {
        tactic_->playActionWithTimes("action", 1);
        updateTactics();
        tactic_->pauseAnimation();
    }
    // The end of this timeline reaches onAnimationComplete, which is what sets the diagram going.
    playActionWithTimes("fadeIn", 1);
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->setTime(StartTime_);
        overlay->moveToTime(EndTime_, 0.5f);
    }
    // Round_ counts from zero, so round 0 is shown as 1.
    battlenodes::setText(this, "round", ui::formatText(kRoundText, {Round_ + 1}));
    battlenodes::setText(this, "name0", Club_0_->getTeamData().Name);
    battlenodes::setText(this, "name1", Club_1_->getTeamData().Name);
    showNode(getControlByName("nodeQTE"), false);
    showNode(getControlByName("btnAction"), false);
    for (const char* name : {"vsSprite", "abilityL", "abilityR"})
        battlenodes::scaleNode(getControlByName(name), 0.f);
    initManual();
    return true;
}

// Puts one duelist's cards in two places: a large and a mini face at the side's holder, and a mini
// card on the diagram. The holder is named by side and the diagram spot by role, so with side 1
// attacking the attacker of duel 2 goes to r2 and A2. An unfilled duel is left alone, and so is
// either place if its node is missing.
void ScnTacticsWindow::putFaces(int duel, bool attacker) {
    std::shared_ptr<APlayer> player = duelPlayer(duel, attacker);
    if (!player) return;
    // A player in two neighbouring duels keeps his cards of the first.
    if (duel > 0 && duelPlayer(duel - 1, attacker) == player) return;
    const int side = attacker ? attackSide() : 1 - attackSide();
    ks::Player& data = player->getPlayerData();
    if (engine::Node* holder =
            getControlByName(string_format("%c%d", side == 0 ? 'l' : 'r', duel))) {
        // Each face in its own node: a node holds one card face.
        for (const bool mini : {false, true}) {
            engine::Node* face = engine::Node::create();
            face->setCascadeOpacityEnabled(true);
            holder->addChild(face, 0, mini ? kMiniFaceTag : kNormalFaceTag);
            MenuStorage::setPlayerCard(this, face, data, mini, false, false, false);
            // Both faces share the holder, so the large one starts hidden and the mini one is what
            // shows at first.
            if (!mini) face->setVisible(false);
        }
    }
    if (tactic_ == nullptr) return;
    engine::Node* spot =
        tactic_->getControlByName(string_format("%c%d", attacker ? 'A' : 'D', duel));
    if (spot == nullptr) return;
    if (Actor* mini = MenuStorage::setPlayerCard(this, spot, data, true, false, false, false)) {
        // The diagram's root is turned by a scale of -1 when the right side attacks; negating the
        // card's own scale on both axes turns the card upright again.
        if (attackSide() == 1) mini->setScale(-mini->getScaleX(), -mini->getScaleY());
        duelCards_[player->getInstantId()] = mini;
    }
}

void ScnTacticsWindow::registerCallBackFuncs() {
    ScnInGameHeader::registerCallBackFuncs();
    registerMenuEventHandle("onQTE", &ScnTacticsWindow::onQTE);
}

// ---- Frames ------------------------------------------------------------------------------------

void ScnTacticsWindow::onUpdate(float dt) {
    doStep(dt);
    updateTactics();
    // Ends the round once the diagram has played out. The state must be PLAYING, so a duel in
    // progress is finished first, and closing_ stops the end state from being entered again on
    // later frames. entered_ and actionStarted_ rule out the paused opening pose.
    if (tactic_ != nullptr && actionStarted_ && tactic_->isCompleted() && entered_ &&
        getState() == PLAYING && !closing_) {
        closing_ = true;
        switchState(RoundRecord_.IsAttackWin ? GOAL : ATTACK_FAILED);
    }
}

// Timelines hand over here by name. fadeIn restarts the diagram from its beginning and lets
// onUpdate watch for its end; fadeOut brings back the battle's time display, if a battle is
// current, and closes the window.
void ScnTacticsWindow::onAnimationComplete(const std::string& name, int) {
    if (name == "fadeIn") {
        entered_ = true;
        if (tactic_ != nullptr) {
            tactic_->playActionWithTimes("action", 1);
            tactic_->resumeAnimation();
            actionStarted_ = true;
        }
        moveCard();
    } else if (name == "fadeOut") {
        if (ScnGameBattle* battle = ScnGameBattle::getCurrentBattle())
            showNode(battle->getControlByName("timeNode"), true);
        closeWindow();
    }
}

void ScnTacticsWindow::updateTactics() {
    if (tactic_ == nullptr) return;
    engine::Node* anchor = tactic_->getParent();
    engine::Node* ball = tactic_->getControlByName("ball");
    // While an action with kCameraHoldTag runs on the diagram, that action owns the position and
    // the ball is not followed.
    if (anchor == nullptr || ball == nullptr || tactic_->getActionByTag(kCameraHoldTag) != nullptr)
        return;
    const engine::Size size = anchor->getContentSize();
    const engine::Vec2 at = QuorvelLib::positionOfNode(anchor, ball);
    // The diagram moves against the ball to keep it in the middle of the anchor: in an anchor 400
    // wide with the ball at 260, dx is 200 - 260 = -60. After the first placement each call moves
    // at most kCameraStep per axis, so the view glides after a fast ball instead of jumping.
    float dx = size.width / 2.f - at.x;
    float dy = size.height / 2.f - at.y;
    if (cameraPlaced_) {
        dx = std::clamp(dx, -kCameraStep, kCameraStep);
        dy = std::clamp(dy, -kCameraStep, kCameraStep);
    }
    cameraPlaced_ = true;
    tactic_->setPosition(engine::Vec2(tactic_->getPositionX() + dx, tactic_->getPositionY() + dy));
}

// ---- Duels ---------------------------------------------------------------------------------------

void ScnTacticsWindow::callFight(int duel) {
    // Starts a duel only when both roles are filled; otherwise the diagram plays on and only the
    // battle's hit points are refreshed. FightIndex_ is set before the switch because the duel
    // states read it.
    if (duel < 0 || duel > 2) return;
    if (duelPlayer(duel, true) && duelPlayer(duel, false)) {
        FightIndex_ = duel;
        switchState(PAUSE);
        return;
    }
    if (ScnGameBattle* battle = ScnGameBattle::getCurrentBattle()) battle->updateHp();
}

// ---- States ---------------------------------------------------------------------------------------

void ScnTacticsWindow::registerStateSolvers() {
    // All states share one solver, and stepState tells them apart. A new state must be added both
    // to this list and to that switch.
    for (int id : {PLAYING, PREPARE, FIGHT, PAUSE, RESUME, KILL_LOSER, KILL_WAIT, GOAL, GOAL_WAIT,
                   ATTACK_FAILED, ATTACK_FAILED_WAIT})
        registerStateSolver(id, kPhaseStep, &ScnTacticsWindow::stepCurrentState);
}

void ScnTacticsWindow::initMachine() {
    // -1 stands for no state yet; a machine that is already in a state is left where it is.
    if (getState() == -1) switchState(PLAYING);
}

void ScnTacticsWindow::stepState(int current) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const float t = getStateTime();
    const int attacker = attackSide();
    switch (current) {
        case PLAYING:
            // Failed_ is still set here only after a lost duel has gone through RESUME. It is
            // cleared before closing, so that a further step does not close the window again.
            if (!Failed_) break;
            if (tactic_ != nullptr) tactic_->pauseAnimation();
            Failed_ = false;
            closeWindow();
            break;
        case PAUSE: {
            if (tactic_ != nullptr) tactic_->pauseAnimation();
            Actor* fight = Actor::create(
                FightIndex_ == 2 ? "res/animations/anmFight2.ccbi" : "res/animations/anmFight.ccbi",
                this);
            engine::Node* a = tactic_ != nullptr
                                  ? tactic_->getControlByName(string_format("A%d", FightIndex_))
                                  : nullptr;
            engine::Node* d = tactic_ != nullptr
                                  ? tactic_->getControlByName(string_format("D%d", FightIndex_))
                                  : nullptr;
            // The clash animation is decoration: if it or either spot is missing, the duel goes on
            // without it. It sits midway between the duelists, so spots at (100, 40) and (300, 80)
            // put it at (200, 60).
            if (fight != nullptr && a != nullptr && d != nullptr &&
                tactic_->getParent() != nullptr) {
                engine::Node* parent = tactic_->getParent();
                const engine::Vec2 pa = QuorvelLib::positionOfNode(parent, a);
                const engine::Vec2 pd = QuorvelLib::positionOfNode(parent, d);
                fight->setAutoFree(true);
                fight->setScale(0.5f);
                fight->setPosition(engine::Vec2((pa.x + pd.x) / 2.f, (pa.y + pd.y) / 2.f));
                parent->addChild(fight);
                playOnce(fight, "action");
            }
            switchState(PREPARE);
            break;
        }
        case PREPARE: {
            // With QTE on, the wait grows with the time scale: a scale of 2 gives 1.5 * 2 = 3
            // seconds. Otherwise it is a fixed 0.8 seconds.
            const float wait =
                data->isCurrentQTEOn() ? 1.5f * static_cast<float>(data->getTimeScale()) : 0.8f;
            if (t < wait) break;
            showNode(getControlByName("nodeQTE"), false);
            showNode(getControlByName("btnAction"), false);
            switchState(FIGHT);
            break;
        }
        case FIGHT: {
            const float attack = static_cast<float>(attackCost(TacticsId_));
            const float defend = static_cast<float>(defendCost(TacticsId_));
            // The costs are stored by side, not by role: when side 1 attacks, side 0 gets the
            // defence cost and side 1 the attack cost.
            data->setEventCostHp0(attacker == 0 ? attack : defend);
            data->setEventCostHp1(attacker == 0 ? defend : attack);
            const int duel = FightIndex_;
            const double attackPower = duel == 0   ? RoundRecord_.AttackPower0
                                       : duel == 1 ? RoundRecord_.AttackPower1
                                                   : RoundRecord_.AttackPower2;
            const double defendPower = duel == 0   ? RoundRecord_.DefendPower0
                                       : duel == 1 ? RoundRecord_.DefendPower1
                                                   : RoundRecord_.DefendPower2;
            // In duels 0 and 1 a tie goes to the defender: 120 against 120 fails the attack. The
            // last duel follows the recorded round result instead of comparing powers, so it
            // cannot contradict the score.
            Failed_ = duel == 2 ? !RoundRecord_.IsAttackWin : defendPower >= attackPower;
            if (data->getShouldShowAnim()) {
                // Created without initialising, so that every value is in place before doinit
                // runs. If either step fails, no scene is pushed and the duel still moves on to
                // KILL_LOSER.
                if (ScnAnimFight0* fight = ScnAnimFight0::create_noinit()) {
                    AClub* clubs[2] = {Club_0_.get(), Club_1_.get()};
                    std::shared_ptr<APlayer> players[2];
                    std::shared_ptr<APlayer> legends[2];
                    std::string types[2];
                    int skills[2] = {-1, -1};
                    for (int role = 0; role < 2; ++role) {
                        const bool isAttacker = role == 0;
                        // Turns role into side, since the fight scene takes its players by side.
                        // With side 1 attacking, the attacker fills index 1 and the defender index
                        // 0.
                        const int side = isAttacker ? attacker : 1 - attacker;
                        players[side] = duelPlayer(duel, isAttacker);
                        skills[side] = duelSkill(RoundRecord_, duel, isAttacker);
                        types[side] = duelLegendType(RoundRecord_, duel, isAttacker);
                        const int32_t legend = duelLegend(RoundRecord_, duel, isAttacker);
                        if (legend > 0) {
                            // The record gives only an id for the legend, not its club, so the
                            // first club is tried and then the second. An id of zero or less
                            // leaves the legend null.
                            legends[side] = clubs[0]->getPlayer(legend);
                            if (!legends[side]) legends[side] = clubs[1]->getPlayer(legend);
                        }
                    }
                    fight->setPlayer0(players[0]);
                    fight->setPlayer1(players[1]);
                    fight->setAttacker(attacker);
                    fight->setSkill0(skills[0]);
                    fight->setSkill1(skills[1]);
                    fight->setLegendPlayer0(legends[0]);
                    fight->setLegendPlayer1(legends[1]);
                    fight->setLegendType0(types[0]);
                    fight->setLegendType1(types[1]);
                    if (fight->doinit() != nullptr) {
                        ui::setTouch(false);
                        QuorvelLib::Director::pushScene(fight);
                    }
                }
                hideCard();
            }
            if (Failed_ && tactic_ != nullptr) tactic_->pauseAnimation();
            switchState(KILL_LOSER);
            break;
        }
        case KILL_LOSER: {
            const float cost = static_cast<float>(attackCost(TacticsId_));
            std::shared_ptr<APlayer> attackerPlayer = duelPlayer(FightIndex_, true);
            std::shared_ptr<APlayer> defenderPlayer = duelPlayer(FightIndex_, false);
            if (attackerPlayer) attackerPlayer->setHP(attackerPlayer->getHP() - cost);
            // A defender standing at kKeeperPosition loses no hit points; an attacker has no such
            // exception.
            if (defenderPlayer && defenderPlayer->getCurrentPosition() != kKeeperPosition)
                defenderPlayer->setHP(defenderPlayer->getHP() - cost);
            redrawHp(attackerPlayer);
            redrawHp(defenderPlayer);
            if (tactic_ != nullptr) tactic_->pauseAnimation();
            // The loser is found by role on the diagram: a failed attack in duel 1 picks A1, a won
            // one D1. He blinks for half a second and then fades out for another half, which fits
            // within the 1.5 seconds of KILL_WAIT.
            engine::Node* loser = tactic_ != nullptr
                                      ? tactic_->getControlByName(
                                            string_format("%c%d", Failed_ ? 'A' : 'D', FightIndex_))
                                      : nullptr;
            if (loser != nullptr)
                loser->runAction(
                    engine::Sequence::create({blink(0.5f, 4), engine::FadeOut::create(0.5f)}));
            // With the fight scene switched off, a small caption at the loser's spot tells the
            // outcome instead. The skill named is the winner's: !Failed_ selects the attacker's
            // skill when the attack won the duel.
            if (!data->getShouldShowAnim() && loser != nullptr) {
                if (Actor* result = Actor::create("res/animations/anmFightResult.ccbi", this)) {
                    result->setAutoFree(true);
                    engine::Node* parent = tactic_->getParent();
                    if (parent != nullptr) {
                        parent->addChild(result);
                        result->setPosition(QuorvelLib::positionOfNode(parent, loser));
                    }
                    const int winnerSkill = duelSkill(RoundRecord_, FightIndex_, !Failed_);
                    battlenodes::setText(result, "action",
                                         BattleCards::activeSkillName(winnerSkill));
                    battlenodes::setText(result, "result",
                                         ui::textOf(Failed_ ? kDefenderWonText : kAttackerWonText));
                    playOnce(result, "action");
                }
            }
            switchState(KILL_WAIT);
            break;
        }
        case KILL_WAIT:
            if (t >= 1.5f) switchState(RESUME);
            break;
        case RESUME:
            // Only a won duel sets the diagram moving again. After a lost one it stays paused, and
            // the PLAYING step that follows closes the window.
            if (!Failed_ && tactic_ != nullptr) {
                tactic_->resumeAnimation();
                moveCard();
            }
            switchState(PLAYING);
            break;
        case GOAL: {
            if (Actor* goal = BattleCards::createLayoutActor("res/animations/anmGoal.ccbi", this)) {
                // Kept till the window goes: scripts may restart its particles.
                goal->setPosition(engine::Vec2(QuorvelLib::ScreenMetrics::s_designWidth / 2.f,
                                               QuorvelLib::ScreenMetrics::s_designHeight / 2.f));
                addChild(goal);
                setCurrentResultAnimation(goal);
                // Remembered so that closeWindow and the destructor can withdraw it as the current
                // result animation before it goes away with the window.
                resultAnimation_ = goal;
                ScnGameBattle::stopAllOnceParticle(goal);
                playOnce(goal, "action");
            }
            switchState(GOAL_WAIT);
            break;
        }
        case ATTACK_FAILED:
            // The defence sign bounces up to 1.5 times its size, while the attack sign drops 1024
            // units in one second with three full turns (1080 degrees). Either sign may be missing
            // from the layout.
            if (engine::Node* defend = getControlByName("defendLog"))
                defend->runAction(
                    engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1.5f)));
            if (engine::Node* attackLog = getControlByName("attackLog"))
                attackLog->runAction(engine::Spawn::create(
                    {engine::EaseIn::create(engine::MoveBy::create(1.f, engine::Vec2(0.f, -1024.f)),
                                            2.f),
                     engine::RotateBy::create(1.f, 1080.f)}));
            switchState(ATTACK_FAILED_WAIT);
            break;
        case GOAL_WAIT:
        case ATTACK_FAILED_WAIT:
            // Gives the goal or failure animation 1.5 seconds before the window goes.
            if (t >= 1.5f) closeWindow();
            break;
        default:
            break;
    }
}

// The shared way out for lost duels, finished rounds and fadeOut. The result animation is
// withdrawn before the pop, so nothing can still reach it through the script context once the
// window is gone.
void ScnTacticsWindow::closeWindow() {
    clearCurrentResultAnimation(resultAnimation_);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
