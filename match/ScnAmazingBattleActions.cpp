// The battle's actions that the command lines call through the script
// functions of the same names. Names that are not round cards of the current
// round are ignored; no action reports an error to the script.
#include <algorithm>

#include "core/GlobalData.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/Actor.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// The tactic whose three attacker names all stand for the last attacker.
constexpr const char* kOneStrikerTactic = "2_YTL";
constexpr float kSkillShowSeconds = 1.5f;

std::string nameOf(const char* card) { return card != nullptr ? card : ""; }

}  // namespace

// ---- Line timing and state switches ---------------------------------------------------------

void ScnAmazingBattle::checkPlayer(const char* card, int lines) {
    StepWaitingTime_ = 0.f;
    // Lines are only ever skipped forward.
    if (getRoundCard(nameOf(card)) == nullptr) nextLine_ += std::max(lines, 0);
}

void ScnAmazingBattle::showGoalEffect() {
    const ks::RoundRecord* round = getCurrentRound();
    switchState(round != nullptr && round->IsAttackWin ? GAME_GOAL : GAME_ROUND_CLOSE);
}

void ScnAmazingBattle::nextRound() { switchState(GAME_ROUND_CLOSE); }

void ScnAmazingBattle::attackEnd() { switchState(GAME_ATTACKEND); }

// ---- Queries of the round ------------------------------------------------------------------------

bool ScnAmazingBattle::win(int slot) {
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr) return false;
    switch (slot) {
        case 0:
            return round->AttackPower0 > round->DefendPower0;
        case 1:
            return round->AttackPower1 > round->DefendPower1;
        case 2:
            return round->IsAttackWin;
        default:
            return false;
    }
}

bool ScnAmazingBattle::goal(int) {
    const ks::RoundRecord* round = getCurrentRound();
    return round != nullptr && round->IsAttackWin;
}

bool ScnAmazingBattle::isPlayerExist(const char* card) {
    return getRoundCard(nameOf(card)) != nullptr;
}

// ---- The ball and the skill show's timing ---------------------------------------------------------

void ScnAmazingBattle::catchBall(const char* card) {
    QuorvelLib::Actor* holder = getRoundCard(nameOf(card));
    if (holder == nullptr) return;
    holder_ = holder;
    battlenodes::loopTimeline(ball_, "idle");
}

void ScnAmazingBattle::doAnim(const char* card) {
    const ks::RoundRecord* round = getCurrentRound();
    if (round == nullptr) return;
    const std::string name = nameOf(card);
    const bool attackerOfOneStriker =
        round->TacticsID == kOneStrikerTactic && (name == "A0" || name == "A1" || name == "A2");
    // In that tactic the show runs even without the card; otherwise a name
    // that is not a round card shows nothing.
    if (!attackerOfOneStriker && getRoundCard(name) == nullptr) return;
    if (GlobalData::sharedGlobalData()->getShouldShowAnim())
        StepWaitingTime_ = std::max(StepWaitingTime_, kSkillShowSeconds);
}

// ---- Pitch moves ---------------------------------------------------------------------------------------
// The cards are empty actors until the card widgets come: the moves below
// have nothing to move yet and leave the registries as they are.

void ScnAmazingBattle::regPoint(const char*, int) {}
void ScnAmazingBattle::regPoint2(const char*, const char*, const char*, float) {}
void ScnAmazingBattle::movePlayer(const char*, const char*, float) {}
void ScnAmazingBattle::doResultAnim(int) {}
void ScnAmazingBattle::kill(const char*) {}
void ScnAmazingBattle::passBall(const char*, float) {}
void ScnAmazingBattle::longPassBall(const char*, float) {}
void ScnAmazingBattle::longPassBallFall(const char*, float) {}
void ScnAmazingBattle::ballAnim(const char*) {}
void ScnAmazingBattle::headShoot(const char*, float, float) {}
void ScnAmazingBattle::saveBall(const char*, const char*, float) {}
void ScnAmazingBattle::playerAnim(const char*, const char*) {}
void ScnAmazingBattle::playerAnim2(const char*, const char*, int) {}
void ScnAmazingBattle::shoot(const char*, float, float) {}
void ScnAmazingBattle::pausePlayer(const char*) {}
void ScnAmazingBattle::resumePlayer(const char*) {}
void ScnAmazingBattle::moveBall(const char*, float) {}
void ScnAmazingBattle::moveBall2(const char*, float, float) {}
void ScnAmazingBattle::pauseBall() {}
void ScnAmazingBattle::resumeBall() {}
void ScnAmazingBattle::gotoBall(const char*, float, float) {}
void ScnAmazingBattle::handBall() {}
void ScnAmazingBattle::throwBall(const char*, float, float) {}
void ScnAmazingBattle::freeKickShoot(const char*, float, float) {}
void ScnAmazingBattle::randomPlayer(int, const char*, float, float) {}
void ScnAmazingBattle::goalBall() {}
void ScnAmazingBattle::moveHead(int) {}

}  // namespace ferv
