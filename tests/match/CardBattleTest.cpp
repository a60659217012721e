// The card battle family over tiny layouts: the card table's states through
// two rounds with a tactics window per round, the cards' places, the
// window's duels, camera and mini-game bonus, the letter banner, the
// leader-skill scene and the formation preview.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "match/APlayer.h"
#include "match/MiniGames.h"
#include "match/ScnAnimFight0.h"
#include "match/ScnAnimFightResult.h"
#include "match/ScnFormationPreview.h"
#include "match/ScnGameBattle.h"
#include "match/ScnGameEnd.h"
#include "match/ScnLeaderSkill.h"
#include "match/ScnTacticsWindow.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/script/ScriptEngine.h"
#include "screens/squad/MenuUpdateSkill.h"

namespace {

namespace ks = kickvale::structs;
using ferv::ScnGameBattle;
using ferv::ScnTacticsWindow;
using matchtest::roundOf;
using QuorvelLib::Actor;

// A card's node is named by side and then position, so "031" is side 0 at position 31. The six
// names here are the places that threeCards fills on both sides: 10, 30 and 31. "c0", "c1", "lsL"
// and "lsR" hold the captains' animations and the texts that rise after them.
const char* kTable = R"({
  "root": {"class": "Layer", "children": [
    {"class": "Node", "member": "010"}, {"class": "Node", "member": "030"},
    {"class": "Node", "member": "031"}, {"class": "Node", "member": "110"},
    {"class": "Node", "member": "130"}, {"class": "Node", "member": "131"},
    {"class": "Node", "member": "score0"}, {"class": "Node", "member": "score1"},
    {"class": "Node", "member": "-"}, {"class": "Node", "member": "c0"},
    {"class": "Node", "member": "c1"}, {"class": "Node", "member": "lsL"},
    {"class": "Node", "member": "lsR"}, {"class": "Node", "member": "timeNode"}]}})";

// The anchor's size sets the camera's aim: 400 by 300 has its centre at (200, 150), the point to
// which the ball of kTactic is brought. The pairs l0 to l2 and r0 to r2 are the left and right
// cards of duels 0 to 2.
const char* kWindow = R"({
  "sequences": [{"id": 0, "name": "fadeIn", "duration": 0.25}],
  "root": {"class": "Layer", "children": [
    {"class": "Node", "member": "tacticsAnchor",
     "properties": [{"name": "contentSize", "type": "size", "value": [400, 300]}]},
    {"class": "Node", "member": "tacticsName"}, {"class": "LabelTTF", "member": "round"},
    {"class": "LabelTTF", "member": "name0"}, {"class": "LabelTTF", "member": "name1"},
    {"class": "Node", "member": "l0"}, {"class": "Node", "member": "l1"},
    {"class": "Node", "member": "l2"}, {"class": "Node", "member": "r0"},
    {"class": "Node", "member": "r1"}, {"class": "Node", "member": "r2"},
    {"class": "Node", "member": "vsL"}, {"class": "Node", "member": "vsR"},
    {"class": "Node", "member": "vsSprite"}, {"class": "Sprite", "member": "abilityL"},
    {"class": "Sprite", "member": "abilityR"}, {"class": "Node", "member": "nodeQTE"},
    {"class": "Node", "member": "btnAction"}, {"class": "Node", "member": "leftAttack"},
    {"class": "Node", "member": "rightAttack"}, {"class": "Node", "member": "attackLog"},
    {"class": "Node", "member": "defendLog"}]}})";

// The diagram: a ball far from the anchor's centre and a spot per duel.
const char* kTactic = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 4}],
  "root": {"class": "Node", "children": [
    {"class": "Node", "member": "ball",
     "properties": [{"name": "position", "type": "position", "value": [500, 150]}]},
    {"class": "Node", "member": "A0"}, {"class": "Node", "member": "D0"},
    {"class": "Node", "member": "A2"}, {"class": "Node", "member": "D2"}]}})";

// Serves both the duel scene and its result. Three seconds is longer than the one and a half
// seconds after which the result scene closes by itself, so with this layout the timer ends it;
// the test of the early fall writes a shorter one over it.
const char* kTimedScene = R"({
  "sequences": [{"id": 0, "name": "0attack", "duration": 3}, {"id": 1, "name": "0Fall", "duration": 3}],
  "root": {"class": "Layer", "children": [
    {"class": "Node", "member": "player0"}, {"class": "Node", "member": "player1"},
    {"class": "Node", "member": "skillName0"}, {"class": "Node", "member": "skillName1"},
    {"class": "Node", "member": "anim"}, {"class": "Node", "member": "flash"}]}})";

// Cards id, id+1, id+2 at 10, 30 and 31; no captain's skill.
ks::Userteam threeCards(const std::string& name, int32_t id) {
    // The ids follow the order of the positions, so for id 11 card 11 lies at 10, card 12 at 30
    // and card 13 at 31.
    return matchtest::cardsAt(name, id, {10, 30, 31});
}

// Writes tiny layouts and builds two clubs of three cards, then lets a test enter either through
// the card table (startCards) or straight into one round's window (openWindow). Layouts are read
// from the written resources, so a test that needs another one writes it over the same path before
// it creates the scene.
class CardBattleTest : public matchtest::BattleFixture {
protected:
    // The base SetUp has to run first, since the resources and the state used below come from it.
    // The clubs are built anew here, so hit points and lead skills changed by one test do not
    // reach the next.
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbGameBattle.ccbi", kTable);
        resources.write("res/ingames/ccbTacticsWindow.ccbi", kWindow);
        resources.write("res/tactics/T1.ccbi", kTactic);
        resources.write("res/ingames/ccbAnimFight0.ccbi", kTimedScene);
        resources.write("res/ingames/ccbAnimFightResult.ccbi", kTimedScene);
        resources.write("res/uis/card/CardPlayerMini.ccbi", R"({"root": {"class": "Node"}})");
        resources.write("res/uis/card/CardPlayer.ccbi", R"({"root": {"class": "Node"}})");
        ks::TacticsSystem tactics;
        ks::TacticsInfo& info = tactics.Tacticses["T1"];
        info.Name = "Through ball";
        // The cost is shared out over the attack's filters: 1.0 over "a" and "b" is 0.5 for one
        // duel, the amount the hit point test expects.
        info.CostHp = 1.0;
        info.TecFilter0 = "a";
        info.TecFilter1 = "b";
        info.OTecFilter0 = "c";
        state()->setTacticsSystem(tactics);
        club0 = std::make_shared<ferv::AClub>(threeCards("Harbour Town", 11));
        club1 = std::make_shared<ferv::AClub>(threeCards("Mill Rovers", 21));
        // Three points for everyone give the duels a known start: a cost of 0.5 must leave exactly
        // 2.5.
        for (const auto& club : {club0, club1})
            for (const auto& [id, player] : club->getPlayers()) player->setHP(3.f);
    }

    // A round with two duels out of three: -1 leaves duel 1 without players, duel 0 sets 12
    // against 22 and duel 2 sets 13 against 21. Cards 11 and 23 take no part. The win flag tells
    // whether the attack succeeds, whichever side attacks.
    static ks::RoundRecord cardRound(int attackClub, bool win) {
        const std::vector<int32_t> left = {12, -1, 13};
        const std::vector<int32_t> right = {22, -1, 21};
        // roundOf takes the attackers first and the defenders second, so the lists change places
        // with the attacking club: for attackClub 1 the attackers are 22 and 21, the defenders 12
        // and 13.
        ks::RoundRecord r = roundOf("T1", attackClub, attackClub == 0 ? left : right,
                                    attackClub == 0 ? right : left, win);
        r.TacticsName = "T1";
        // The attack is the stronger one in duel 0, 500 against 300. A test that wants it beaten
        // there raises DefendPower0 above 500 itself.
        r.AttackPower0 = 500;
        r.DefendPower0 = 300;
        return r;
    }

    // Starts the card table as the running scene. The scene is created bare, given its clubs and
    // result, and set up by doinit only then, because doinit has to find them in place. Returns
    // null if doinit fails, so callers assert the pointer before they use it. No frame has run yet
    // on return, which lets a test see the first state.
    ScnGameBattle* startCards(const ks::GameResult& result) {
        ScnGameBattle* battle = ScnGameBattle::create_noinit();
        battle->setClub_0(club0);
        battle->setClub_1(club1);
        battle->setGameResult(result);
        if (battle->doinit() == nullptr) return nullptr;
        state()->setGameResult(result);
        QuorvelLib::Director::runWithScene(battle);
        return battle;
    }

    // Opens the window of one round without a card table beneath it. The stack is then two deep,
    // an empty scene below and the window on top, and one frame has already run. roundIndex is the
    // entry that a mini-game's bonus goes to. Returns null if doinit fails.
    ScnTacticsWindow* openWindow(const ks::RoundRecord& round, int roundIndex = 0) {
        // Over a screen to return to, as over the card table.
        QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
        frames.step();
        // As with the table, the setters come between create_noinit and doinit, so that the round,
        // the clubs and the times are known when the window is set up.
        ScnTacticsWindow* window = ScnTacticsWindow::create_noinit();
        window->setTacticsId(round.TacticsID);
        window->setTacticsName(round.TacticsName);
        window->setRoundRecord(round);
        window->setClub_0(club0);
        window->setClub_1(club1);
        window->setEndTime(round.Time);
        // The window covers the one unit of match time that ends at the round's own time.
        window->setStartTime(round.Time - 1);
        window->setRound(roundIndex);
        if (window->doinit() == nullptr) return nullptr;
        QuorvelLib::Director::pushScene(window);
        frames.step();
        return window;
    }
};

// Follows the table's state machine from start to finish. Looking once per frame and noting only
// changes gives the path without tying the test to how long a state lasts.
TEST_F(CardBattleTest, TwoRoundsOpenAWindowEachAndHandOnToTheEndScreen) {
    ScnGameBattle* battle = startCards(match({cardRound(0, true), cardRound(1, false)}));
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(ScnGameBattle::getCurrentBattle(), battle);
    // The first state is taken before a frame runs, otherwise 100 could be missed.
    std::vector<int> states = {battle->getState()};
    bool windowSeen = false;
    // The limit of 200 frames makes a battle that gets stuck fail at the comparison below instead
    // of looping for ever.
    for (int i = 0; i < 200 && battle->getState() != ScnGameBattle::HANDED_ON; ++i) {
        frames.step();
        if (states.empty() || states.back() != battle->getState())
            states.push_back(battle->getState());
        if (dynamic_cast<ScnTacticsWindow*>(top()) != nullptr) windowSeen = true;
    }
    // The run 0, 10, 20, 30 comes once per round. State 40 stands before each round, and after the
    // second round 500 takes its place because no round is left.
    const std::vector<int> expected = {100, 200, 40, 0, 10, 20, 30, 40, 0, 10, 20, 30, 500, 1001};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(windowSeen);
    EXPECT_NE(dynamic_cast<ferv::ScnGameEnd*>(top()), nullptr);
    // Only the first round scores: side 0 attacks and wins it, while side 1's attack in the second
    // fails, hence 1 to 0.
    EXPECT_EQ(battle->getShownScore(0), 1);
    EXPECT_EQ(battle->getShownScore(1), 0);
    // The entries number ten whatever the count of rounds, here two. The mini-game bonus is
    // written into them by round index.
    EXPECT_EQ(state()->getUserActionResult().ActionEffectValus.size(), 10u);
}

TEST_F(CardBattleTest, CardsLieOnTheirNodesScaledByTheirDepth) {
    ScnGameBattle* battle = startCards(match({cardRound(0, false)}));
    ASSERT_NE(battle, nullptr);
    // Position 31 beside its filled centre on each side.
    ASSERT_NE(battle->getCard(13), nullptr);
    // Card 13 is the third of the left club and so stands at position 31. The node is "031" and
    // not a variant of it because position 30 is filled too.
    EXPECT_EQ(battle->getCard(13)->getParent(), battle->getControlByName("031"));
    // The same position has a different scale on each side, 0.25 on the left and 0.35 on the
    // right, while card 11 at position 10 gets 0.3.
    EXPECT_FLOAT_EQ(battle->getCard(13)->getScale(), 0.25f);
    EXPECT_FLOAT_EQ(battle->getCard(23)->getScale(), 0.35f);
    EXPECT_FLOAT_EQ(battle->getCard(11)->getScale(), 0.3f);
    EXPECT_EQ(ScnGameBattle::cardNodeName(0, 31, *club0->getCurrentFormation()), "031");
    ks::TeamFormation noCentre;
    noCentre.TeamPositions.position2players[31] = 1;
    // With 31 filled and 30 empty the name gets an N at the end. The call works on the formation
    // alone and needs no such node in the layout.
    EXPECT_EQ(ScnGameBattle::cardNodeName(1, 31, noCentre), "131N");
}

// Plays duels inside the window: with animations off no other scene is pushed, and the state runs
// from PLAYING over PAUSE and KILL_WAIT back to PLAYING before the window closes.
TEST_F(CardBattleTest, ADuelCostsHitPointsAndALostDuelClosesTheWindow) {
    state()->setShouldShowAnim(false);
    ks::RoundRecord round = cardRound(0, false);
    // 800 against the attack's 500 makes the defender the stronger one in duel 0, in line with the
    // lost round.
    round.DefendPower0 = 800;
    ScnTacticsWindow* window = openWindow(round);
    ASSERT_NE(window, nullptr);
    // The scene openWindow put underneath, noted now so that the end of the test can tell that the
    // stack has come back to it.
    QuorvelLib::Scene* below = QuorvelLib::Director::getSceneStack().front();
    frames.step(3);
    EXPECT_EQ(window->getState(), ScnTacticsWindow::PLAYING);
    // Duel 1 has no players: only the hit points are redrawn.
    window->callFight(1);
    EXPECT_EQ(window->getState(), ScnTacticsWindow::PLAYING);
    window->callFight(0);
    EXPECT_EQ(window->getState(), ScnTacticsWindow::PAUSE);
    ASSERT_TRUE(
        frames.waitFor([&] { return window->getState() == ScnTacticsWindow::KILL_WAIT; }, 40));
    EXPECT_TRUE(window->getFailed());
    // The attack costs 1.0 over two filters: 0.5 from both players.
    EXPECT_FLOAT_EQ(club0->getPlayer(12)->getHP(), 2.5f);
    // The defender loses the attack's share as well, 3.0 - 0.5. The cost noted in the state for
    // side 1 is a separate figure, 1.0, and is checked on its own below.
    EXPECT_FLOAT_EQ(club1->getPlayer(22)->getHP(), 2.5f);
    EXPECT_FLOAT_EQ(state()->getEventCostHp0(), 0.5f);
    EXPECT_FLOAT_EQ(state()->getEventCostHp1(), 1.0f);
    ASSERT_TRUE(
        frames.waitFor([&] { return window->getState() == ScnTacticsWindow::PLAYING; }, 40));
    // A lost duel ends the round.
    frames.step(2);
    EXPECT_EQ(top(), below);
}

// ShouldShowAnim is not switched off here, so the duel leaves the window for two scenes, the fight
// and then its result. The waits follow that order, since each scene is on top for a limited time
// only.
TEST_F(CardBattleTest, WithAnimationsADuelIsFoughtAsCardsAndReturnsToTheWindow) {
    ks::RoundRecord round = cardRound(0, true);
    ScnTacticsWindow* window = openWindow(round);
    ASSERT_NE(window, nullptr);
    frames.step(3);
    window->callFight(0);
    ASSERT_TRUE(
        frames.waitFor([&] { return dynamic_cast<ferv::ScnAnimFight0*>(top()) != nullptr; }, 40));
    ASSERT_TRUE(frames.waitFor(
        [&] { return dynamic_cast<ferv::ScnAnimFightResult*>(top()) != nullptr; }, 40));
    ASSERT_TRUE(frames.waitFor([&] { return top() == window; }, 40));
    EXPECT_FALSE(window->getFailed());
    // The attacker (left) won: his cards stay, the loser's go.
    EXPECT_TRUE(window->getControlByName("l0")->isVisible());
    EXPECT_FALSE(window->getControlByName("r0")->isVisible());
}

// Scripts call the duels by global functions that find the window through getCurrentTacticsWidow.
// CallFight1 meets the duel without players and leaves the state alone; CallFight2 meets 13
// against 21, so it pauses the window and sets the fight index.
TEST_F(CardBattleTest, TheFightFunctionsOfScriptsReachTheCurrentWindow) {
    QuorvelLib::ScriptEngine* lua = QuorvelLib::ScriptEngine::sharedScriptEngine();
    // Without a window nothing happens.
    lua->excute("CallFight0()", nullptr, nullptr);
    ScnTacticsWindow* window = openWindow(cardRound(0, false));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ScnTacticsWindow::getCurrentTacticsWidow(), window);
    lua->excute("CallFight1()", nullptr, nullptr);
    EXPECT_EQ(window->getState(), ScnTacticsWindow::PLAYING);
    lua->excute("CallFight2()", nullptr, nullptr);
    EXPECT_EQ(window->getState(), ScnTacticsWindow::PAUSE);
    EXPECT_EQ(window->getFightIndex(), 2);
}

TEST_F(CardBattleTest, TheCameraFollowsTheBallByAtMostFiftyPointsAFrame) {
    ScnTacticsWindow* window = openWindow(cardRound(0, false));
    ASSERT_NE(window, nullptr);
    Actor* tactic = window->getTacticActor();
    ASSERT_NE(tactic, nullptr);
    // The first placing is exact: the ball (500, 150) to the centre (200, 150).
    EXPECT_FLOAT_EQ(tactic->getPositionX(), -300.f);
    // Exact placing would now need 200 - 700 = -500, which is 200 points away from -300. At 50
    // points a call the diagram passes -350 and -400 first and would arrive with the fourth call.
    tactic->getControlByName("ball")->setPositionX(700.f);
    // Called directly rather than by stepping frames, so that one call is one move of the camera.
    window->updateTactics();
    EXPECT_FLOAT_EQ(tactic->getPositionX(), -350.f);
    window->updateTactics();
    EXPECT_FLOAT_EQ(tactic->getPositionX(), -400.f);
}

TEST_F(CardBattleTest, TheMiniGameBonusGoesToTheRoundsEntryOfTheFirstTen) {
    // Both ends fit 5 + n / 10: 0 gives 5.0 and 99 gives 14.9. These are the bounds used for the
    // bonus below.
    EXPECT_DOUBLE_EQ(ScnTacticsWindow::miniGameBonus(0), 5.0);
    EXPECT_DOUBLE_EQ(ScnTacticsWindow::miniGameBonus(99), 14.9);
    // No card table runs in this test, so the ten entries are laid out by hand before a bonus can
    // be written into one.
    state()->getUserActionResult().ActionEffectValus.assign(10, 0.0);
    ScnTacticsWindow* window = openWindow(cardRound(0, false), 3);
    ASSERT_NE(window, nullptr);
    // The value is not fixed by the arguments as far as the test is concerned, so it checks the
    // range and not a number.
    window->onMiniGameEnd(0, 0);
    const double bonus = state()->getUserActionResult().ActionEffectValus[3];
    EXPECT_GE(bonus, 5.0);
    EXPECT_LE(bonus, 14.9);
    // A failed game writes 0 over the bonus the same round got before; it does not leave the old
    // value standing.
    window->onMiniGameFailed();
    EXPECT_DOUBLE_EQ(state()->getUserActionResult().ActionEffectValus[3], 0.0);
    // Round 12 lies past the ten entries. Its bonus must be dropped, neither growing the list nor
    // touching another entry.
    window->setRound(12);
    window->onMiniGameEnd(0, 0);
    EXPECT_EQ(state()->getUserActionResult().ActionEffectValus.size(), 10u);
    state()->getUserActionResult().ActionEffectValus.clear();
}

TEST_F(CardBattleTest, ASkillBannerFliesInLetterByLetter) {
    // The design height is a static shared by the whole program, so the old value is kept to be
    // put back at the end.
    const float savedHeight = QuorvelLib::ScreenMetrics::s_designHeight;
    QuorvelLib::ScreenMetrics::s_designHeight = 640.f;
    engine::Scene* scene = runScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    // The text has five bytes but four characters, since the last letter takes two bytes in UTF-8.
    // Cutting by bytes would give five labels and break that letter.
    ScnGameBattle::showSkillName("Gol\xC3\xA9", node, engine::Color3B(255, 255, 0),
                                 engine::Color3B(0, 0, 0), true, 0.5f);
    // One label per character, not per byte.
    ASSERT_EQ(node->getChildrenCount(), 4u);
    auto* last = dynamic_cast<engine::LabelTTF*>(node->getChildren().back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getString(), "\xC3\xA9");
    // Letters start half the design height above their place, 640 / 2 = 320, and fully
    // transparent; they end at 0 and opaque.
    EXPECT_FLOAT_EQ(last->getPositionY(), 320.f);
    EXPECT_EQ(last->getOpacity(), 0);
    frames.step(60);
    EXPECT_FLOAT_EQ(last->getPositionY(), 0.f);
    EXPECT_EQ(last->getOpacity(), 255);
    // The row is centred on the node.
    auto* first = dynamic_cast<engine::LabelTTF*>(node->getChildren().front());
    // The left edge of the first letter and the right edge of the last must be equally far from x
    // = 0. The tolerance allows for rounding when the letter widths are added up.
    EXPECT_NEAR(first->getPositionX() - first->getContentSize().width / 2.f,
                -(last->getPositionX() + last->getContentSize().width / 2.f), 0.01f);
    QuorvelLib::ScreenMetrics::s_designHeight = savedHeight;
}

// The scene closes itself. It is pushed over an empty scene so that there is something to return
// to.
TEST_F(CardBattleTest, TheLeaderSkillSceneGoesAfterFourSeconds) {
    resources.write("res/ingames/ccbLeaderSkill.ccbi", R"({"root": {"class": "Layer", "children": [
      {"class": "Node", "member": "player0"}, {"class": "Node", "member": "player1"},
      {"class": "Node", "member": "anim"}]}})");
    QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
    frames.step();
    ferv::ScnLeaderSkill* scene = ferv::ScnLeaderSkill::create_noinit();
    scene->setPlayer(club0->getPlayer(11));
    // Flipping hides the player0 holder and mirrors the animation. It is set before doinit, which
    // applies it.
    scene->setFlip(true);
    ASSERT_NE(scene->doinit(), nullptr);
    EXPECT_FALSE(scene->getControlByName("player0")->isVisible());
    EXPECT_FLOAT_EQ(scene->getControlByName("anim")->getScaleX(), -1.f);
    QuorvelLib::Director::pushScene(scene);
    frames.step(2);
    EXPECT_EQ(top(), scene);
    // With the two frames before, 19 have run. At a quarter of a second each that is 4.75 seconds,
    // past the four the scene stays.
    frames.step(17);
    EXPECT_NE(top(), scene);
}

TEST_F(CardBattleTest, ThePreviewPlacesTheCardsThenPlaysTheReplayOrSkipsIntoTheCards) {
    // The layout has places for position 31 only, so of the three cards of a club one is shown.
    // The F nodes are where the cards start, the plain names where they go.
    resources.write("res/ingames/ccbFormationPreview.ccbi",
                    R"({"root": {"class": "Layer", "children": [
      {"class": "Node", "member": "F031"}, {"class": "Node", "member": "F131"},
      {"class": "Node", "member": "031", "properties": [{"name": "position", "type": "position", "value": [100, 50]}]},
      {"class": "Node", "member": "131"}]}})");
    state()->setCurrentClub0(club0);
    state()->setCurrentClub1(club1);
    state()->setGameResult(match({cardRound(0, false)}));
    ferv::ScnFormationPreview* preview = ferv::ScnFormationPreview::create();
    ASSERT_NE(preview, nullptr);
    // Asserted and not just expected, because the lines below index the first card.
    ASSERT_EQ(preview->getCards(0).size(), 1u);
    EXPECT_EQ(preview->getCards(0)[0].target, "031");
    EXPECT_FLOAT_EQ(preview->getControlByName("F031")->getScale(), 0.3f);
    QuorvelLib::Director::runWithScene(preview);
    frames.step();
    // Sends the left side to its places: the card shrinks from 0.3 to 0.25, the scale the card
    // table also uses for the left 31.
    preview->placeCards(0);
    frames.step(4);
    EXPECT_FLOAT_EQ(preview->getCards(0)[0].card->getScale(), 0.25f);
    ASSERT_TRUE(frames.waitFor(
        [&] { return dynamic_cast<ferv::ScnAmazingBattle*>(top()) != nullptr; }, 40));

    // The second half needs a fresh start: without this the replay's scenes would still lie on the
    // stack when the next preview runs.
    QuorvelLib::Director::s_sceneStack.clear();
    ferv::ScnFormationPreview* skipped = ferv::ScnFormationPreview::create();
    QuorvelLib::Director::runWithScene(skipped);
    frames.step();
    // Skipping swaps in the card table at once, so it is looked for without a frame in between,
    // already marked as skipped.
    skipped->onSkip(nullptr);
    auto* cards = dynamic_cast<ScnGameBattle*>(top());
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->getSkipped());
}

TEST_F(CardBattleTest, TheShotsButtonHidesItselfPausesTheTacticAndStartsAMiniGame) {
    // Layouts for three games are written because the test does not say which one starts; below it
    // asks only for the common base miniGameBase.
    for (const char* file : {"res/minigame/ccbBalance.ccbi", "res/minigame/ccbPowerBar.ccbi",
                             "res/minigame/ccbTouch123.ccbi"})
        resources.write(file, R"({"root": {"class": "Layer"}})");
    ScnTacticsWindow* window = openWindow(cardRound(0, true));
    ASSERT_NE(window, nullptr);
    Actor* tactic = window->getTacticActor();
    ASSERT_NE(tactic, nullptr);
    window->onQTE(nullptr);
    EXPECT_FALSE(window->getControlByName("nodeQTE")->isVisible());
    EXPECT_FALSE(window->getControlByName("btnAction")->isVisible());
    frames.step();
    auto* game = dynamic_cast<ferv::miniGameBase*>(top());
    ASSERT_NE(game, nullptr);
    // As the delegate, the window gets the game's outcome through onMiniGameEnd or
    // onMiniGameFailed.
    EXPECT_EQ(game->getDelegate(), window);
    // The tactic's diagram stands still while the game runs.
    EXPECT_TRUE(engine::Director::getInstance()->getActionManager()->isTargetPaused(tactic));
}

TEST_F(CardBattleTest, SkippingFromAWindowFlipsBackToTheCardTableWithTheRecordsScore) {
    ks::GameResult result = match({cardRound(0, true), cardRound(1, false)});
    // The record says 3 to 1, while the two rounds played out would give 1 to 0. The difference
    // shows that skipping takes the score from the record.
    result.Score0 = 3;
    result.Score1 = 1;
    ScnGameBattle* battle = startCards(result);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(
        frames.waitFor([&] { return dynamic_cast<ScnTacticsWindow*>(top()) != nullptr; }, 100));
    // Once the window's entry has finished.
    frames.step(4);
    // Static, so it works from whatever scene is on top: it finds the running battle itself.
    ScnGameBattle::skipGame();
    EXPECT_TRUE(battle->getSkipped());
    EXPECT_EQ(overlayScore("0Score"), "3");
    EXPECT_EQ(overlayScore("1Score"), "1");
    // The window goes and the end screen follows the table at once.
    ASSERT_TRUE(
        frames.waitFor([&] { return dynamic_cast<ferv::ScnGameEnd*>(top()) != nullptr; }, 12));
    // Two scenes remain, the table below and the end screen on top, so the window has left the
    // stack and not just been covered.
    ASSERT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().front(), battle);
    EXPECT_EQ(battle->getState(), ScnGameBattle::HANDED_ON);
}

// The overlay's bar follows a card battle only: without one it is left alone,
// a starting one puts the indicator at the kick-off.
TEST_F(CardBattleTest, TheOverlaysTimeBarFollowsOnlyARunningCardBattle) {
    engine::Node* bar = engine::Node::create();
    bar->setContentSize(engine::Size(200.f, 10.f));
    engine::Node* indicator = engine::Node::create();
    overlay->addChild(bar);
    overlay->addChild(indicator);
    // The overlay finds its parts by these names, so both must be registered before the bar is
    // updated.
    overlay->regeisterControl("timeBar", bar);
    overlay->regeisterControl("timeIndicator", indicator);
    // 50 is a position no kick-off would give, so both a wrong move without a battle and a missing
    // move at the start would show.
    indicator->setPositionX(50.f);
    // The first half only means something if no battle is current, which is checked here and not
    // taken for granted.
    ASSERT_EQ(ScnGameBattle::getCurrentBattle(), nullptr);
    overlay->updateTimeProgressBar();
    EXPECT_FLOAT_EQ(indicator->getPositionX(), 50.f);
    ScnGameBattle* battle = startCards(match({cardRound(0, true)}));
    ASSERT_NE(battle, nullptr);
    // No frame and no explicit update has run since the start, so starting the battle must itself
    // have moved the indicator.
    EXPECT_FLOAT_EQ(indicator->getPositionX(), 0.f);
}

TEST_F(CardBattleTest, ThePreviewsTimelineCallsEachSideToItsPlaces) {
    // Here the timeline and not the test calls the sides: replace0 after half a second, replace1 a
    // second later.
    resources.write("res/ingames/ccbFormationPreview.ccbi", R"({
      "sequences": [{"id": 0, "name": "action", "duration": 6,
                     "callbacks": [{"time": 0.5, "selector": "replace0"},
                                   {"time": 1.5, "selector": "replace1"}]}],
      "root": {"class": "Layer", "children": [
      {"class": "Node", "member": "F031"}, {"class": "Node", "member": "F131"},
      {"class": "Node", "member": "031"}, {"class": "Node", "member": "131"}]}})");
    state()->setCurrentClub0(club0);
    state()->setCurrentClub1(club1);
    state()->setGameResult(match({cardRound(0, false)}));
    ferv::ScnFormationPreview* preview = ferv::ScnFormationPreview::create();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->getCards(1).size(), 1u);
    QuorvelLib::Director::runWithScene(preview);
    Actor* left = preview->getCards(0)[0].card;
    Actor* right = preview->getCards(1)[0].card;
    const float rightBefore = right->getScale();
    // Compares exactly, as the scale must land on its end value and not just come near it. The
    // left side has to get there before replace1 is due, or the next check would find the right
    // card already moving.
    ASSERT_TRUE(frames.waitFor([&] { return left->getScale() == 0.25f; }, 8));
    EXPECT_FLOAT_EQ(right->getScale(), rightBefore);
    ASSERT_TRUE(frames.waitFor([&] { return right->getScale() == 0.35f; }, 8));
}

// The type is a letter, a colon and an amount: a, c, d and k give ATK, CTL, DEF and KEP, and the
// amount is copied as text, so 7.5 keeps its decimals. An unknown letter or a missing colon gives
// an empty text, but an empty amount still gives "ATK UP %".
TEST(ScnAnimFight0Texts, ALegendTypeReadsAsTheRaiseOfItsKind) {
    const std::pair<const char*, const char*> cases[] = {{"a:12", "ATK UP 12%"},
                                                         {"c:5", "CTL UP 5%"},
                                                         {"d:7.5", "DEF UP 7.5%"},
                                                         {"k:3", "KEP UP 3%"},
                                                         {"x:4", ""},
                                                         {"a12", ""},
                                                         {"", ""},
                                                         {"a:", "ATK UP %"}};
    for (const auto& [type, text] : cases)
        EXPECT_EQ(ferv::ScnAnimFight0::legendUpText(type), text) << type;
}

// Both captains lead: each one's skill shows over his side for two seconds,
// then its text rises from the side's spot and the next side follows.
TEST_F(CardBattleTest, EachCaptainsLeadSkillShowsThenRisesAsTextBeforeTheFirstRound) {
    // The five-second timeline is longer than the two seconds a captain is shown, so the animation
    // is taken away by the scene's own clock and not by its end.
    resources.write("res/animations/anmLeader.ccbi", R"({
      "sequences": [{"id": 0, "name": "action", "duration": 5}],
      "root": {"class": "Node", "children": [{"class": "LabelTTF", "member": "FT0"}]}})");
    for (const auto& club : {club0, club1})
        club->getCaptain()->getPlayerData().LeadSkills = {
            // Set before startCards, since the clubs otherwise have no captain's skill and this
            // opening would be left out.
            matchtest::skill(matchtest::kFactorPassive)};
    ScnGameBattle* battle = startCards(match({cardRound(0, false)}));
    ASSERT_NE(battle, nullptr);
    // Gives null both when the holder is gone and when it is empty, so it can be polled while the
    // scene removes and fills its nodes.
    auto leaderIn = [&](const char* holder) -> Actor* {
        engine::Node* node = battle->getControlByName(holder);
        return node != nullptr && !node->getChildren().empty()
                   ? dynamic_cast<Actor*>(node->getChildren()[0])
                   : nullptr;
    };
    auto risingText = [&](const char* holder) -> engine::LabelTTF* {
        engine::Node* node = battle->getControlByName(holder);
        return node != nullptr && !node->getChildren().empty()
                   ? dynamic_cast<engine::LabelTTF*>(node->getChildren()[0])
                   : nullptr;
    };
    frames.step();
    Actor* left = leaderIn("c0");
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->getControlByName("FT0")->getScaleX(), 1.f);
    // The text is taken before the animation goes, from the same skill info the rising label must
    // repeat.
    const std::string leftText =
        ferv::MenuUpdateSkill::getSkillInfo(club0->getCaptain()->getPlayerData(), 3)["desc"];

    // After two seconds the animation and its holder go, the text rises.
    ASSERT_TRUE(frames.waitFor([&] { return battle->getControlByName("c0") == nullptr; }, 12));
    engine::LabelTTF* rising = risingText("lsL");
    ASSERT_NE(rising, nullptr);
    EXPECT_EQ(rising->getString(), leftText);
    // Only the direction is checked: the text must be higher after four frames, however far it
    // rises.
    const float startY = rising->getPositionY();
    frames.step(4);
    EXPECT_GT(rising->getPositionY(), startY);

    // Then the right captain, mirrored, and his own text.
    ASSERT_TRUE(frames.waitFor([&] { return leaderIn("c1") != nullptr; }, 12));
    EXPECT_FLOAT_EQ(leaderIn("c1")->getControlByName("FT0")->getScaleX(), -1.f);
    ASSERT_TRUE(frames.waitFor([&] { return battle->getControlByName("c1") == nullptr; }, 12));
    ASSERT_NE(risingText("lsR"), nullptr);
    // The left text has faded and removed itself by now.
    EXPECT_EQ(risingText("lsL"), nullptr);
}

TEST_F(CardBattleTest, AResultWhoseFallEndsEarlyClosesWithTheFallNotTheTimer) {
    // Both sides get a short fall, so the test holds whichever side the scene lets fall.
    resources.write("res/ingames/ccbAnimFightResult.ccbi", R"({
      "sequences": [{"id": 0, "name": "0Fall", "duration": 0.25}, {"id": 1, "name": "1Fall", "duration": 0.25}],
      "root": {"class": "Layer", "children": [
        {"class": "Node", "member": "player0"}, {"class": "Node", "member": "player1"},
        {"class": "Node", "member": "anim"}, {"class": "Node", "member": "flash"}]}})");
    ScnTacticsWindow* window = openWindow(cardRound(0, true));
    ASSERT_NE(window, nullptr);
    frames.step(3);
    window->callFight(0);
    ASSERT_TRUE(frames.waitFor(
        [&] { return dynamic_cast<ferv::ScnAnimFightResult*>(top()) != nullptr; }, 40));
    // The fall starts after one second and lasts a quarter: the window is back
    // after five frames, before the one-and-a-half-second close.
    int frameCount = 0;
    // Frames are counted by hand because the number is the point of the test. The cap of ten ends
    // the loop if the window does not come back.
    while (top() != window && frameCount < 10) {
        frames.step();
        ++frameCount;
    }
    EXPECT_EQ(top(), window);
    // 1 + 0.25 seconds are five frames of a quarter second; the timer's 1.5 seconds would take
    // six. A limit of five therefore tells the two ways of closing apart.
    EXPECT_LE(frameCount, 5);
    EXPECT_TRUE(window->getControlByName("l0")->isVisible());
}

}  // namespace
