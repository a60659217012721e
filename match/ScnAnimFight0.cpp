/*
 * Stages one duel as an overlay that also draws the scene beneath it. onInit reads the players,
 * legends, skills and attacking side from the members, so the setters have to run before
 * initialisation. The attacker's skill name and animation start first and the defender's follow.
 * onUpdate watches the running time and hands over to showResult once, which asks the current
 * tactics window how the duel ended and pushes ScnAnimFightResult with the same players and
 * legends.
 */
#include "match/ScnAnimFight0.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAnimFightResult.h"
#include "match/ScnGameBattle.h"
#include "match/ScnTacticsWindow.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

using battlenodes::showNode;
using QuorvelLib::Actor;
using QuorvelLib::string_format;

constexpr float kDefenderAnimDelay = 0.7f;

}  // namespace

// Splits at the first colon: "a:15" becomes "ATK UP 15%", with the doubled percent sign in the
// format printing a single one. The value is pasted as text without being parsed, so "a:" gives
// "ATK UP %".
std::string ScnAnimFight0::legendUpText(const std::string& legendType) {
    const size_t colon = legendType.find(':');
    if (colon == std::string::npos) return std::string();
    const std::string kind = legendType.substr(0, colon);
    const std::string value = legendType.substr(colon + 1);
    const char* format = kind == "a"   ? "ATK UP %s%%"
                         : kind == "c" ? "CTL UP %s%%"
                         : kind == "d" ? "DEF UP %s%%"
                         : kind == "k" ? "KEP UP %s%%"
                                       : nullptr;
    return format != nullptr ? string_format(format, value.c_str()) : std::string();
}

bool ScnAnimFight0::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // The paired members are gathered into arrays indexed by side, so one loop can build the
    // matching "...0" and "...1" nodes of the layout.
    const std::shared_ptr<APlayer> players[2] = {Player0_, Player1_};
    const std::shared_ptr<APlayer> legends[2] = {LegendPlayer0_, LegendPlayer1_};
    const std::string* types[2] = {&LegendType0_, &LegendType1_};
    const int skills[2] = {Skill0_, Skill1_};
    for (int side = 0; side < 2; ++side) {
        if (players[side])
            if (engine::Node* holder = getControlByName(string_format("player%d", side)))
                MenuStorage::setPlayerCard(this, holder, players[side]->getPlayerData(), false,
                                           false, false, false);
        if (legends[side]) {
            if (engine::Node* holder = getControlByName(string_format("legendplayer%d", side)))
                BattleCards::createLegendCard(legends[side]->getPlayerData(), holder, nullptr,
                                              this);
            battlenodes::setText(this, string_format("up%d", side), legendUpText(*types[side]));
        } else {
            // Without a legend the side's whole "l0" or "l1" node is hidden, and its label is left
            // unset.
            showNode(getControlByName(string_format("l%d", side)), false);
        }
    }
    // Any value other than 1 counts as side 0, which keeps the index usable in the names and
    // arrays below.
    const int attacker = Attacker_ == 1 ? 1 : 0;
    playActionWithTimes(attacker == 0 ? "0attack" : "1attack", 1);
    showNode(getControlByName(string_format("sl%d", 1 - attacker)), false);
    // The defender's name and animation follow the attacker's.
    const float first = 0.3f;
    // The attacker's name starts at 0.3 s and the defender's at 0.3 + 0.7 = 1.0 s, the same gap
    // that separates the two animations further down.
    const float second = first + kDefenderAnimDelay;
    ScnGameBattle::showSkillName(BattleCards::activeSkillName(Skill0_),
                                 getControlByName("skillName0"), engine::Color3B(255, 255, 0),
                                 engine::Color3B(0, 0, 0), true, attacker == 0 ? first : second);
    ScnGameBattle::showSkillName(BattleCards::activeSkillName(Skill1_),
                                 getControlByName("skillName1"), engine::Color3B(255, 255, 0),
                                 engine::Color3B(0, 0, 0), false, attacker == 1 ? first : second);
    for (const char* name : {"Par0", "Par1"})
        if (auto* particles = getControlByName<engine::ParticleSystem>(name))
            particles->stopSystem();
    for (int side = 0; side < 2; ++side) {
        engine::Node* holder = getControlByName(string_format("anim%d", side));
        Actor* anim = BattleCards::createSkillAnimation(skills[side], false, this);
        if (holder == nullptr || anim == nullptr) continue;
        holder->addChild(anim);
        // Side 1 faces the other way. Negating the current scale keeps its size, where assigning
        // -1 would lose it.
        if (side == 1) anim->setScaleX(-anim->getScaleX());
        if (side == attacker)
            anim->playActionWithTimes("action", 1);
        else
            anim->playActionWithTimesAfterDelay("action", 1, kDefenderAnimDelay);
    }
    return true;
}

void ScnAnimFight0::onUpdate(float) {
    if (!resultShown_ && getRunningTime() >= kResultAfter) showResult();
}

void ScnAnimFight0::showResult() {
    // Set before the early returns below, so onUpdate makes a single attempt even when the result
    // scene can't be created.
    resultShown_ = true;
    ScnTacticsWindow* window = ScnTacticsWindow::getCurrentTacticsWidow();
    showNode(getControlByName("vsSprite"), false);
    if (window != nullptr) showNode(window->getControlByName("vsSprite"), false);
    const bool failed = window != nullptr && window->getFailed();
    const int attacker = Attacker_ == 1 ? 1 : 0;
    // A failed attack hands the win to the other side: with attacker 1 and failed true, the winner
    // is 1 - 1 = 0. With no tactics window the attacker counts as the winner.
    const int winner = failed ? 1 - attacker : attacker;
    ScnAnimFightResult* result = ScnAnimFightResult::create_noinit();
    if (result == nullptr) return;
    result->setPlayer0(Player0_);
    result->setPlayer1(Player1_);
    // The animation belongs to the winner's skill, and it is flipped when side 1 wins.
    result->setAnimation(BattleCards::skillAnimationFile(winner == 0 ? Skill0_ : Skill1_, true));
    result->setFlip(winner == 1);
    result->setWinClub(winner);
    result->setLegendPlayer0(LegendPlayer0_);
    result->setLegendPlayer1(LegendPlayer1_);
    // Initialisation comes after the setters because the result's onInit reads those values. If it
    // fails, no scene is pushed.
    if (result->doinit() == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(result);
}

}  // namespace ferv
