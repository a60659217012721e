// The end of a match: the settlement decision on regular scores, the result
// timeline with penalties counted, the header's scales and penalty node, the
// goal list rows, the replay end's way back and the penalty screen's hand-on;
// the buttons to the round detail and the analysis.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "match/GoalList.h"
#include "match/MenuLoadingMainMenu.h"
#include "match/MenuMatchAnalysis.h"
#include "match/ScnAccount.h"
#include "match/ScnGameEnd.h"
#include "match/ScnGameEndReplay.h"
#include "match/ScnGameResultDetail.h"
#include "match/ScnPenaltyKick.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/util/Variant.h"

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::Director;
using QuorvelLib::Scene;

// Checks what happens after a match, from the choice of result timeline and settlement to the
// screens the buttons open. Most tests store a result in the shared state with score(), then
// either call a static decision directly or push an end screen onto the scene stack and read its
// controls. Frames are stepped between scene changes, because a pushed or popped scene takes
// effect only then. This layout serves both end screens and holds one timeline for each possible
// result, so the running sequence's name tells which one was chosen.
constexpr const char* kEndLayout = R"({
  "sequences": [{"id": 0, "name": "actionWinStar1", "duration": 0.5},
                {"id": 1, "name": "actionWinStar2", "duration": 0.5},
                {"id": 2, "name": "actionWinStar3", "duration": 0.5},
                {"id": 3, "name": "actionWinNoStar", "duration": 0.5},
                {"id": 4, "name": "actionLose", "duration": 0.5},
                {"id": 5, "name": "actionend", "duration": 0.5}],
  "root": {"class": "Layer",
    "children": [{"class": "LabelTTF", "member": "name0"}, {"class": "LabelTTF", "member": "name1"},
                 {"class": "LabelTTF", "member": "score0"}, {"class": "LabelTTF", "member": "score1"},
                 {"class": "Node", "member": "nodePenalty"},
                 {"class": "LabelTTF", "member": "pscore0"}, {"class": "LabelTTF", "member": "pscore1"},
                 {"class": "Node", "member": "btnAnalysis"}]}})";

// The header only asks whether there are shoot-out records, so an empty one will do.
ks::PenaltyRecord shot() { return ks::PenaltyRecord(); }

class ScnGameEndTest : public matchtest::BattleFixture {
protected:
    // The base class comes first, since it provides the resources, the shared state and the two
    // clubs used below.
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbGameEnd.ccbi", kEndLayout);
        resources.write("res/ingames/ccbGameEndReplay.ccbi", kEndLayout);
        state()->setCurrentClub0(club0);
        state()->setCurrentClub1(club1);
    }
    // These values are static or shared and would leak into later tests: a tutorial flag left on,
    // for example, would change which settlements follow. They are reset before the base class
    // takes down its part.
    void TearDown() override {
        QuorvelLib::TutorialRegistry::s_enableTutorial = false;
        ferv::MenuLoadingMainMenu::s_replayMode = false;
        state()->setCurStageStars(0);
        // The round detail keeps the match it showed for the next one.
        ferv::GlobalData::s_initResult = ks::GameResult();
        ferv::ScnGameResultDetail::s_gameResult0 = ks::GameResult();
        ferv::ScnGameResultDetail::s_gameResult1 = ks::GameResult();
        // The detail screen holds its clubs in static pointers, so without the reset they would
        // live on after this test.
        for (auto* club :
             {&ferv::ScnGameResultDetail::m_lastClub0, &ferv::ScnGameResultDetail::m_lastClub1,
              &ferv::ScnGameResultDetail::m_crtClub0, &ferv::ScnGameResultDetail::m_crtClub1})
            club->reset();
        BattleFixture::TearDown();
    }
    // Replaces the whole stored result, so anything a test adds to the record has to come after
    // this call. The rounds are blank; only their number matters, and 12 is above the tutorial's
    // limit of ten.
    static void score(int s0, int s1, int p0 = 0, int p1 = 0, size_t rounds = 12) {
        ks::GameResult result = match(std::vector<ks::RoundRecord>(rounds));
        result.Score0 = static_cast<int16_t>(s0);
        result.Score1 = static_cast<int16_t>(s1);
        result.PenaltyScore0 = static_cast<int16_t>(p0);
        result.PenaltyScore1 = static_cast<int16_t>(p1);
        state()->setGameResult(result);
    }
    static std::string text(const ks::GameResult&, QuorvelLib::ZelkItemData& row, const char* key) {
        QuorvelLib::VariantPtr value = row.getValue(key);
        return value != nullptr ? value->getStringValue() : "<none>";
    }
};

TEST_F(ScnGameEndTest, TheSettlementFollowsByModeOnRegularScores) {
    using M = ks::MatchMode;
    // In the tutorial the number of rounds decides, from 10 on. Otherwise the mode does: ladder
    // and camp always settle, attack and revenge settle unless drawn, even when lost, and
    // campaign, hard and event settle only when won. The last case is 1:1 with 5:4 on penalties:
    // the regular score is a draw, so nothing follows.
    struct Case {
        const char* name;
        bool tutorial;
        size_t rounds;
        M::type mode;
        int s0, s1, p0, p1;
        bool settlement;
    } cases[] = {
        {"tutorial, 9 rounds", true, 9, M::MODE_REPUTATION, 2, 0, 0, 0, false},
        {"tutorial, 10 rounds", true, 10, M::MODE_REPUTATION, 2, 0, 0, 0, true},
        {"ladder", false, 12, M::MODE_REPUTATION, 0, 3, 0, 0, true},
        {"camp drawn", false, 12, M::MODE_CAMP, 1, 1, 0, 0, true},
        {"attack drawn", false, 12, M::MODE_PVP, 1, 1, 0, 0, false},
        {"revenge drawn", false, 12, M::MODE_PVP_REVENGE, 2, 2, 0, 0, false},
        {"attack lost", false, 12, M::MODE_PVP, 0, 1, 0, 0, true},
        {"campaign won", false, 12, M::MODE_NORMAL, 1, 0, 0, 0, true},
        {"hard won", false, 12, M::MODE_HARD, 2, 1, 0, 0, true},
        {"event won", false, 12, M::MODE_EVENT, 3, 0, 0, 0, true},
        {"campaign drawn", false, 12, M::MODE_NORMAL, 1, 1, 0, 0, false},
        {"won on penalties only", false, 12, M::MODE_NORMAL, 1, 1, 5, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuorvelLib::TutorialRegistry::s_enableTutorial = c.tutorial;
        state()->setCurGameMode(c.mode);
        score(c.s0, c.s1, c.p0, c.p1, c.rounds);
        EXPECT_EQ(ferv::ScnGameEnd::settlementFollows(), c.settlement);
    }
}

TEST_F(ScnGameEndTest, TheResultTimelineCountsPenaltiesAndClampsStars) {
    using M = ks::MatchMode;
    // Here penalties are added to the score, unlike in the settlement rule: 1:1 with 4:3 counts as
    // 5:4 and is a win. A draw plays the losing timeline. Stars are held between 1 and 3, so 0
    // plays the first and 5 the third, and an event win shows none whatever the stars.
    struct Case {
        M::type mode;
        int stars;
        int s0, s1, p0, p1;
        const char* timeline;
    } cases[] = {
        {M::MODE_NORMAL, 0, 2, 1, 0, 0, "actionWinStar1"},
        {M::MODE_NORMAL, 2, 2, 1, 0, 0, "actionWinStar2"},
        {M::MODE_NORMAL, 5, 2, 1, 0, 0, "actionWinStar3"},
        {M::MODE_EVENT, 3, 2, 1, 0, 0, "actionWinNoStar"},
        {M::MODE_NORMAL, 3, 1, 1, 4, 3, "actionWinStar3"},
        {M::MODE_NORMAL, 3, 1, 1, 0, 0, "actionLose"},
        {M::MODE_PVP, 3, 0, 2, 0, 0, "actionLose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        state()->setCurGameMode(c.mode);
        state()->setCurStageStars(c.stars);
        score(c.s0, c.s1, c.p0, c.p1);
        EXPECT_EQ(ferv::ScnGameEnd::resultTimeline(), c.timeline);
    }
}

TEST_F(ScnGameEndTest, TheResultPlaysOnceAtTheFirstEntryAndTheHeaderFollowsTheRecord) {
    state()->setCurStageStars(2);
    // Regular time ends 0:0 and the shoot-out 3:1, so the timeline sees a win while the score
    // labels see a draw.
    score(0, 0, 3, 1);
    // Added after score(), which would have replaced it.
    state()->getGameResult().PenaltyRecords0 = {shot()};
    // A plain scene lies at the bottom, so the end screen is pushed like in a running game and
    // there is something to return to.
    Director::runWithScene(Scene::create());
    frames.step();
    ferv::ScnGameEnd* end = ferv::ScnGameEnd::create();
    ASSERT_NE(end, nullptr);
    Director::pushScene(end);
    frames.step();
    EXPECT_EQ(end->getAnimationManager()->getRunningSequenceName(), "actionWinStar2");
    EXPECT_TRUE(end->getControlByName("btnAnalysis")->isVisible());
    // A draw enlarges the right-hand score; the penalty node follows the records.
    EXPECT_FLOAT_EQ(end->getControlByName("score0")->getScale(), 1.f);
    // The left score is enlarged only when it is really higher, so 0:0 enlarges the right one. The
    // penalty scores are compared on their own: 3 beats 1, and the left one grows.
    EXPECT_FLOAT_EQ(end->getControlByName("score1")->getScale(), 1.2f);
    EXPECT_TRUE(end->getControlByName("nodePenalty")->isVisible());
    EXPECT_FLOAT_EQ(end->getControlByName("pscore0")->getScale(), 1.2f);
    EXPECT_EQ(end->getControlByName<engine::LabelTTF>("name1")->getString(), "Mill Rovers");

    // Back from a pushed screen: no second result.
    end->playActionWithTimes("actionend", 1);
    Director::pushScene(Scene::create());
    frames.step();
    Director::popScene();
    frames.step();
    EXPECT_EQ(end->getAnimationManager()->getRunningSequenceName(), "actionend");
}

TEST_F(ScnGameEndTest, ThePenaltyNodeHidesWithoutShootOutRecords) {
    score(2, 1, 0, 0);
    ferv::ScnGameEnd* end = ferv::ScnGameEnd::create();
    ASSERT_NE(end, nullptr);
    // No scene is pushed here: the header is already filled in when the screen is created, before
    // it is entered.
    EXPECT_FALSE(end->getControlByName("nodePenalty")->isVisible());
    EXPECT_FLOAT_EQ(end->getControlByName("score0")->getScale(), 1.2f);
}

TEST_F(ScnGameEndTest, GoalRowsFillTheSlotsFromTheLastAttacker) {
    // The number of attackers picks the layout file. In a key the first digit is the side and the
    // second the slot, and attacker n goes to slot 2 - n: of two scorers, 12 takes slot 2 and 13
    // slot 1. Defenders use the same slots on the other side. A defender of -1, or one the club
    // doesn't have, gives an empty text.
    struct Case {
        const char* name;
        std::vector<int32_t> attackers;
        std::vector<int32_t> defenders;
        int attackClub;
        const char* file;
        std::vector<std::pair<const char*, const char*>> keys;
    } cases[] = {
        {"one scorer",
         {12},
         {22},
         0,
         "res/ingames/CtrlScoreDetail1.ccbi",
         {{"name02.String", "card 12"}, {"name12.String", "card 22"}}},
        {"two scorers",
         {12, 13},
         {22, -1},
         0,
         "res/ingames/CtrlScoreDetail2.ccbi",
         {{"name01.String", "card 13"},
          {"name11.String", ""},
          {"name02.String", "card 12"},
          {"name12.String", "card 22"}}},
        {"three, the opponent",
         {21, 22, 23},
         {11, 12, 13},
         1,
         "res/ingames/CtrlScoreDetail3.ccbi",
         {{"name10.String", "card 23"},
          {"name00.String", "card 13"},
          {"name12.String", "card 21"}}},
        {"a defender the club lacks",
         {12},
         {99},
         0,
         "res/ingames/CtrlScoreDetail1.ccbi",
         {{"name02.String", "card 12"}, {"name12.String", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round has no goal, so the single row expected below also shows that such
        // rounds are left out.
        ks::GameResult result =
            match({matchtest::roundOf("T1", c.attackClub, c.attackers, c.defenders, true),
                   matchtest::roundOf("T1", 0, {12}, {22}, false)});
        result.RoundRecords[0].Time = 75;
        auto rows = ferv::goallist::goalRows(result, club0.get(), club1.get());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->getCCBFile(), c.file);
        EXPECT_EQ(rows[0]->getGUID(), 0);
        for (const auto& [key, expected] : c.keys)
            EXPECT_EQ(text(result, *rows[0], key), expected) << key;
        EXPECT_EQ(text(result, *rows[0], "time.String"), "01' 15\"");
        // The marker of the side that did not score is switched off. The value must exist, as a
        // missing one would leave the layout's own setting in place.
        const char* hidden = c.attackClub == 0 ? "n1.Visible" : "n0.Visible";
        ASSERT_NE(rows[0]->getValue(hidden), nullptr);
        EXPECT_FALSE(rows[0]->getValue(hidden)->getBoolValue());
    }
}

TEST_F(ScnGameEndTest, TheReplayEndPopsTwoOverASettlementElseLoadsWithTheReplayFlag) {
    Director::runWithScene(Scene::create());
    frames.step();
    ferv::ScnAccount* settlement = ferv::ScnAccount::create();
    ASSERT_NE(settlement, nullptr);
    Director::pushScene(settlement);
    frames.step();
    // Two plain scenes stand in for the battle and whatever lies above the settlement, so the
    // stack holds five scenes once the end is pushed.
    for (int i = 0; i < 2; ++i) {
        Director::pushScene(Scene::create());
        frames.step();
    }
    ferv::ScnGameEndReplay* end = ferv::ScnGameEndReplay::create();
    Director::pushScene(end);
    frames.step();
    end->onNext(nullptr);
    frames.step();
    // The settlement lies one screen deeper: still exactly two go.
    EXPECT_EQ(Director::getSceneStack().size(), 3u);
    EXPECT_FALSE(ferv::MenuLoadingMainMenu::s_replayMode);

    // Now no settlement is on the stack, so there is nothing to go back to and the way leads
    // through the loading screen, which learns of the replay by its static flag.
    Director::popAllAndRunWithScene(Scene::create());
    frames.step();
    end = ferv::ScnGameEndReplay::create();
    Director::pushScene(end);
    frames.step();
    end->onNext(nullptr);
    EXPECT_TRUE(ferv::MenuLoadingMainMenu::s_replayMode);
    EXPECT_NE(dynamic_cast<ferv::MenuLoadingMainMenu*>(top()), nullptr);
}

TEST_F(ScnGameEndTest, ThePenaltyScreenHandsOnByTheReplayFlag) {
    score(1, 1, 4, 2);
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        // Set again in each pass, because the hand-on clears the flag in both cases.
        state()->setReplayMode(replay);
        Director::popAllAndRunWithScene(Scene::create());
        frames.step();
        ferv::ScnPenaltyKick* penalty = ferv::ScnPenaltyKick::create();
        ASSERT_NE(penalty, nullptr);
        Director::pushScene(penalty);
        frames.step();
        penalty->onNext(nullptr);
        frames.step();
        EXPECT_EQ(dynamic_cast<ferv::ScnGameEndReplay*>(top()) != nullptr, replay);
        EXPECT_EQ(dynamic_cast<ferv::ScnGameEnd*>(top()) != nullptr, !replay);
        EXPECT_FALSE(state()->getReplayMode());
    }
}

// The end screens with their buttons bound by name, as the layouts bind them.
std::string withButtons(std::string layout, const std::vector<const char*>& selectors) {
    // Each button is called btn_ plus its selector, and its block sends that selector to the
    // layout's owner, so pressing it runs the screen's real handler.
    std::string extra;
    for (const char* selector : selectors)
        extra += std::string(R"(, {"class": "MenuItemImage", "member": "btn_)") + selector +
                 R"(", "properties": [{"name": "block", "type": "block", "value": {"selector": ")" +
                 selector + R"(", "target": "owner"}}]})";
    // The last "]}}" closes the root's list of children. The new text starts with a comma, so the
    // list must already hold at least one child; a layout that doesn't end this way makes insert()
    // throw.
    layout.insert(layout.rfind("]}}"), extra);
    return layout;
}

TEST_F(ScnGameEndTest, TheDetailAndAnalysisButtonsOpenTheirScreensAboveTheEnd) {
    resources.write("res/ingames/ccbGameEnd.ccbi",
                    withButtons(kEndLayout, {"onDetail", "onAnalysis"}));
    resources.write("res/ingames/ccbGameEndReplay.ccbi", withButtons(kEndLayout, {"onAnalysis"}));
    resources.write(ferv::ScnGameResultDetail::kLayoutFile,
                    withButtons(R"({"root": {"class": "Layer", "children": [
                      {"class": "LabelTTF", "member": "score"}]}})",
                                {"onClose"}));
    resources.write(ferv::MenuMatchAnalysis::kLayoutFile, R"({"root": {"class": "Layer"}})");
    score(2, 1);
    // The detail screen takes its match from this static result and not from the one in the shared
    // state, so both are set to the same 2:1.
    ferv::GlobalData::s_initResult = state()->getGameResult();
    Director::runWithScene(Scene::create());
    frames.step();
    ferv::ScnGameEnd* end = ferv::ScnGameEnd::create();
    ASSERT_NE(end, nullptr);
    Director::pushScene(end);
    frames.step();
    // An ASSERT inside the lambda leaves only the lambda, so a missing button is reported by its
    // selector and the test itself goes on.
    auto press = [](Scene* screen, const char* selector) {
        auto* button = screen->getControlByName<engine::MenuItem>(std::string("btn_") + selector);
        ASSERT_NE(button, nullptr) << selector;
        button->activate();
    };

    press(end, "onDetail");
    // Read before the next frame: touch is switched off by the press itself, while the new screen
    // appears only with the frame after it.
    EXPECT_FALSE(engine::Director::getInstance()->isTouchEnabled());
    frames.step();
    auto* detail = dynamic_cast<ferv::ScnGameResultDetail*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getControlByName<engine::LabelTTF>("score")->getString(), "2:1");
    press(detail, "onClose");
    frames.step();
    // The very same end screen is on top again, so closing the detail goes back and does not build
    // a new one.
    EXPECT_EQ(top(), end);

    press(end, "onAnalysis");
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuMatchAnalysis*>(top()), nullptr);
    // The three are the plain scene, the end and the analysis: the analysis is pushed above the
    // end, and the closed detail is gone.
    EXPECT_EQ(Director::getSceneStack().size(), 3u);

    // The replay end gets the same check from a fresh stack; its layout has only the analysis
    // button.
    Director::popAllAndRunWithScene(Scene::create());
    frames.step();
    ferv::ScnGameEndReplay* replayEnd = ferv::ScnGameEndReplay::create();
    ASSERT_NE(replayEnd, nullptr);
    Director::pushScene(replayEnd);
    frames.step();
    press(replayEnd, "onAnalysis");
    frames.step();
    EXPECT_NE(dynamic_cast<ferv::MenuMatchAnalysis*>(top()), nullptr);
    EXPECT_EQ(Director::getSceneStack().size(), 3u);
}

}  // namespace
