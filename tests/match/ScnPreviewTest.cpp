// The match preview and the replay loading screen: the preview's timeline by
// match mode, the order of the opponent's players, its two seconds and the
// tiled fade into the battle; the loading bar and its hand-over; and the way
// back when the battle cannot start.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/TransitionFadeBL.h"
#include "match/APlayer.h"
#include "match/MenuLoadingIngame.h"
#include "match/ScnPreview.h"
#include "quorvel/controls/ZelkPreloadImage.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using QuorvelLib::ZelkPreloadImage;

// The sequence names are the strings the timeline test compares with, and the member names are the
// keys its lookups use. Renaming either here breaks those tests.
constexpr const char* kPreviewLayout = R"({
  "sequences": [{"id": 0, "name": "hard", "duration": 0.5},
                {"id": 1, "name": "activity", "duration": 0.5},
                {"id": 2, "name": "normal", "duration": 0.5}],
  "root": {"class": "Layer",
    "children": [{"class": "Node", "member": "mode"}, {"class": "LabelTTF", "member": "teamName"},
                 {"class": "Node", "member": "C0"}, {"class": "Node", "member": "C1"},
                 {"class": "Node", "member": "C2"}, {"class": "Node", "member": "C3"}]}})";

// The numbers feed the progress test: a full bar is 400 wide and 40 high, and the filled part
// starts at x = 20, which shifts the ball by the same amount.
constexpr const char* kLoadingLayout = R"({
  "root": {"class": "Layer",
    "children": [
      {"class": "Node", "member": "progressBar",
       "properties": [{"name": "contentSize", "type": "size", "value": [400, 40]}]},
      {"class": "Node", "member": "progressSize",
       "properties": [{"name": "position", "type": "position", "value": [20, 0]}]},
      {"class": "Node", "member": "ball"}]}})";

class ScnPreviewTest : public matchtest::BattleFixture {
protected:
    // The layouts are written before any screen is created from them. A plain scene is then run
    // for one frame, so that there is something beneath the preview to return to.
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbPreview.ccbi", kPreviewLayout);
        resources.write("res/uis/ccbLoading.ccbi", kLoadingLayout);
        clearPreloader();
        QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
        frames.step();
        below = top();
        state()->setCurrentClub0(club0);
        state()->setCurrentClub1(club1);
        // A result without rounds; tests that need to recognise a particular record set their own.
        state()->setGameResult(match({}));
    }
    // The preloader's queue is static. Pictures left in it would hold up the preview of a later
    // test, so it is cleared at both ends.
    void TearDown() override {
        clearPreloader();
        BattleFixture::TearDown();
    }
    // The queue and its count are reset together, because the loading bar's share is worked out
    // from the two.
    static void clearPreloader() {
        ZelkPreloadImage::s_preloadImages.clear();
        ZelkPreloadImage::resetPreloadcount();
    }
    // Frames until the battle is on top; -1 when it never comes.
    int framesUntilBattle(int maxFrames) {
        // Counts from 1 and looks after each step, so the result is the number of frames that were
        // run, including the one that brought the battle.
        for (int i = 1; i <= maxFrames; ++i) {
            frames.step();
            // The cast gives null for any other kind of scene, so the preview may stay on top for
            // as long as it likes without being mistaken for the battle.
            if (dynamic_cast<B*>(top()) != nullptr) return i;
        }
        return -1;
    }

    // The scene that was on top before the test pushed anything. It is a plain pointer used for
    // comparison; the fixture does not own it.
    QuorvelLib::Scene* below = nullptr;
};

TEST_F(ScnPreviewTest, TheTimelineAndTheModeMarkFollowTheMatchMode) {
    // Normal and reputation matches share a timeline but differ in the mode mark, so the two
    // properties are listed separately.
    struct Case {
        ks::MatchMode::type mode;
        const char* timeline;
        bool modeShown;
    } cases[] = {
        {ks::MatchMode::MODE_HARD, "hard", false},
        {ks::MatchMode::MODE_EVENT, "activity", false},
        {ks::MatchMode::MODE_NORMAL, "normal", true},
        {ks::MatchMode::MODE_REPUTATION, "normal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        // The mode has to be set before create(), since the chosen timeline is already running
        // when create() returns.
        state()->setCurGameMode(c.mode);
        ferv::ScnPreview* preview = ferv::ScnPreview::create();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getAnimationManager()->getRunningSequenceName(), c.timeline);
        EXPECT_EQ(preview->getControlByName("mode")->isVisible(), c.modeShown);
        EXPECT_EQ(preview->getControlByName<engine::LabelTTF>("teamName")->getString(),
                  "Mill Rovers");
    }
}

TEST_F(ScnPreviewTest, PlayersWithoutAPictureOfTheirOwnComeFirst) {
    ks::Userteam team;
    // Cards 2 and 3 count as having no picture of their own: one has a profile starting with
    // "default_", the other an empty one.
    const struct {
        int16_t code;
        int32_t id;
        const char* profile;
    } players[] = {{10, 1, "p1.png"}, {20, 2, "default_1.png"}, {30, 3, ""}, {40, 4, "p4.png"}};
    for (const auto& p : players) {
        team.Players[p.id] = matchtest::pitchCard(p.id, p.profile);
        team.Formations[1].TeamPositions.position2players[p.code] = p.id;
    }
    // This position and the next must add nothing to the list: one names a card the team lacks,
    // the other holds -1.
    team.Formations[1].TeamPositions.position2players[50] = 77;  // no such card
    team.Formations[1].TeamPositions.position2players[60] = -1;
    team.CurrentFormationId = 1;
    ferv::AClub club(team);
    std::vector<int> order;
    for (const auto& player : ferv::ScnPreview::listedPlayers(club))
        order.push_back(player->getInstantId());
    // Cards without a picture lead in reverse order of position, so 3 at code 30 precedes 2 at
    // code 20. The others follow in position order, 1 at code 10 and 4 at code 40.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4}));

    // A missing formation must give an empty list and not a failure.
    team.CurrentFormationId = 9;  // no such formation
    ferv::AClub without(team);
    EXPECT_TRUE(ferv::ScnPreview::listedPlayers(without).empty());
}

TEST_F(ScnPreviewTest, ThePreviewStaysTwoSecondsThenFadesIntoTheBattle) {
    QuorvelLib::Director::pushScene(ferv::ScnPreview::create());
    // The preview's own updates are 0.25 s each: the ninth is past 2 s.
    const int handedOver = framesUntilBattle(20);
    // Eight updates make exactly 2.0 s, which is not yet past the limit; the ninth makes 2.25 s.
    // The upper bound leaves one frame of slack.
    EXPECT_GE(handedOver, 9);
    EXPECT_LE(handedOver, 10);
    frames.step();
    // While the fade plays, the running scene is the transition, although the battle is already on
    // top of the stack. That is why the two are checked by different calls.
    EXPECT_NE(
        dynamic_cast<engine::TransitionFadeBL*>(engine::Director::getInstance()->getRunningScene()),
        nullptr);
    ASSERT_NE(B::s_currentAmazingBattle, nullptr);
    EXPECT_EQ(B::s_currentAmazingBattle->getClub_1(), club1);
    // The battle takes the preview's place above the screen that started it.
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // Two scenes and not three: the preview was replaced, so leaving the battle cannot lead back
    // to it.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.front(), below);
    // The fade lasts a second; then the battle runs.
    frames.step(5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), B::s_currentAmazingBattle);
}

TEST_F(ScnPreviewTest, ThePreviewWaitsForThePreloader) {
    ferv::ScnPreview* preview = ferv::ScnPreview::create();
    ASSERT_NE(preview, nullptr);
    // One picture loads per frame; pictures that cannot be read count as done.
    for (int i = 0; i < 15; ++i)
        ZelkPreloadImage::sharedZelkPreloadImage()->preloadImage("res/images/none" +
                                                                 std::to_string(i) + ".png");
    QuorvelLib::Director::pushScene(preview);
    const int handedOver = framesUntilBattle(40);
    // Fifteen pictures at one a frame take fifteen frames, so the battle can come at the sixteenth
    // at the earliest. Without the queue it came after nine or ten.
    EXPECT_GE(handedOver, 16);
    // Unreadable pictures have to leave the queue too, or the preview would wait for them forever.
    EXPECT_TRUE(ZelkPreloadImage::s_preloadImages.empty());
}

TEST_F(ScnPreviewTest, ABattleThatCannotStartTakesThePreviewBackOnce) {
    // This layout replaces the battle's own and has no children, which keeps the battle from
    // starting.
    resources.write("res/ingames/ccbBattle.ccbi", R"({"root": {"class": "Layer"}})");
    QuorvelLib::Director::pushScene(ferv::ScnPreview::create());
    // Twenty frames are about twice what a successful hand-over takes, so -1 means it failed and
    // was not merely late.
    EXPECT_EQ(framesUntilBattle(20), -1);
    EXPECT_EQ(top(), below);
    // A second pop would have removed the scene below as well, so the size of one shows the
    // preview was taken back only once.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    EXPECT_EQ(B::s_currentAmazingBattle, nullptr);
}

TEST_F(ScnPreviewTest, TheLoadingBarShowsTheLoadedShare) {
    // Creation and initialisation are separate steps here, which leaves room to hand over clubs
    // and a record in between, as the next test does.
    ferv::MenuLoadingIngame* loading = ferv::MenuLoadingIngame::create_noinit();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->doinit(), nullptr);
    engine::Node* filled = loading->getControlByName("progressSize");
    EXPECT_EQ(filled->getContentSize().width, 0.f);
    EXPECT_EQ(filled->getContentSize().height, 40.f);

    // With 10 of 40 pictures still queued, 30 are done: 30 / 40 of the 400 wide bar is 300. The
    // ball sits at the end of the filled part, 20 + 300 = 320.
    ZelkPreloadImage::s_imageMax = 40;
    ZelkPreloadImage::s_preloadImages.assign(10, "res/images/none.png");
    loading->showProgress();
    EXPECT_EQ(filled->getContentSize().width, 300.f);
    EXPECT_EQ(loading->getControlByName("ball")->getPositionX(), 320.f);

    // Nothing queued: the full bar.
    clearPreloader();
    loading->showProgress();
    EXPECT_EQ(filled->getContentSize().width, 400.f);
}

TEST_F(ScnPreviewTest, TheLoadingScreenHandsItsClubsAndRecordToTheBattle) {
    state()->setReplayMode(true);
    ferv::MenuLoadingIngame* loading = ferv::MenuLoadingIngame::create_noinit();
    ASSERT_NE(loading, nullptr);
    // The clubs are crossed on purpose: the shared state holds club0 as the first club, so a
    // battle that read it from there would fail the check below.
    loading->setClub_0(club1);
    loading->setClub_1(club0);
    // One round, while the shared state's result has none, so the record's size shows which of the
    // two the battle received.
    ks::GameResult result = match({matchtest::roundOf("T1", 0, {22}, {12}, false)});
    loading->setGameResult(result);
    ASSERT_NE(loading->doinit(), nullptr);
    QuorvelLib::Director::pushScene(loading);
    // Three frames are enough, since this screen has an empty queue and does not keep the
    // preview's two seconds.
    EXPECT_GT(framesUntilBattle(3), 0);
    B* battle = B::s_currentAmazingBattle;
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getClub_0(), club1);
    EXPECT_EQ(battle->getGameResult().RoundRecords.size(), 1u);
    // No transition: the battle runs at once.
    frames.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battle);
}

}  // namespace
