// The overlay's in-match bar with its packaged layout: club names and score,
// the match clock, the skip rule and the skip, and the speed steps with the
// engine's time scale and the saved step.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "core/home/MenuMain.h"
#include "core/state/RecordFiles.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "idl/records/Thriftserialize.h"
#include "match/AClub.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "screens/shop/MenuVIP.h"
#include "support/TempDir.h"

namespace {

namespace ks = kickvale::structs;

// Sets up the records the in-match bar reads (VIP table, match length, stage progress, game mode),
// drives the overlay through a match and checks labels, buttons, engine speed and saved config.
// The clock text is derived from the indicator's position, so a time has to be set before the
// label is updated. Whether skipping is allowed depends on replay mode, the VIP row, and the round
// of the current battle. Speed steps change the overlay, the engine's scheduler and the save file
// together.
class NotificationSceneMatchBarTest : public coretest::OverlayFixture {
protected:
    // VIP rows 0.. with these speed counts; the user at level vip.
    static void useVip(int vip, const std::vector<int>& speeds) {
        // Copies the present global values and replaces just the VIP table, so the other settings
        // survive.
        ks::structGlobalVals values = data()->getGlobalVals();
        std::vector<ks::structVipItem> rows(speeds.size());
        for (size_t i = 0; i < speeds.size(); ++i)
            rows[i].__set_Speed(static_cast<int8_t>(speeds[i]));
        values.__set_VIPDef(rows);
        data()->setGlobalVals(values);
        data()->getUserbase().__set_VIP(static_cast<int8_t>(vip));
    }
    static void useFullTime(int seconds) {
        ks::GameResult match;
        match.__set_GameFullTime(static_cast<int16_t>(seconds));
        data()->setGameResult(match);
    }
    // Stage 101 is the current one; the old user base had reached nextStage.
    static void useStage(int nextStage) {
        ks::ChapterInfo chapter;
        ks::clubInfo stage;
        stage.__set_Id(101);
        chapter.ClubList.push_back(stage);
        data()->setChaptersNormal({chapter});
        // Chapter 0 and stage 0 are positions in the lists, not ids; together they select the
        // stage with id 101 made above.
        data()->setCurChapter(0);
        data()->setCurStage(0);
        ks::Userbase old;
        // Progress is written for normal and hard alike, so one number serves both modes. With 102
        // stage 101 counts as cleared, with 101 it is being tried for the first time.
        old.__set_LastNormalId(static_cast<int16_t>(nextStage));
        old.__set_LastHardId(static_cast<int16_t>(nextStage));
        data()->setOldUserbase(old);
    }
    float indicatorX() const { return control("timeIndicator")->getPositionX(); }
    float barWidth() const { return control("timeBar")->getContentSize().width; }
    static float engineScale() {
        // Read from the engine's scheduler, so the checks see the speed that really applies and
        // not the overlay's own record of it.
        return engine::Director::getInstance()->getScheduler()->getTimeScale();
    }
    // A real tap on the speed button, and the frames its answer takes.
    void tapSpeed() {
        taps.tapNode(control("btnSpeed"));
        frames.step(6);
    }
    static ks::config savedConfig() {
        ks::config saved;
        const std::vector<unsigned char> bytes =
            testsupport::readFile(ferv::RecordFiles::saveFolder() + "config");
        Thriftserialize::deserialize(&saved, bytes.data(), static_cast<int>(bytes.size()));
        return saved;
    }
    static std::string pictureOf(engine::Node* image) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        // The texture's key ends in the image's file name, which is what the picture checks
        // compare.
        return sprite != nullptr && sprite->getTexture() != nullptr ? sprite->getTexture()->getKey()
                                                                    : "<none>";
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // text shorter than the tail.
        return text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// A battle without its pitch (made but not initialised) whose round the
// test sets.
ferv::ScnAmazingBattle* battleAtRound(int round) {
    // Creating the battle also makes it the current one, which the skip rule reads. It lives until
    // the frame's pool is emptied unless a scene stack keeps it.
    ferv::ScnAmazingBattle* battle = ferv::ScnAmazingBattle::create_noinit();
    battle->setRoundIndex(round);
    return battle;
}

TEST_F(NotificationSceneMatchBarTest, InitShowsTheClubsAFreshScoreAndTheFirstSpeedStep) {
    ks::Userteam home, away;
    home.__set_Name("Harbour Town");
    away.__set_Name("Mill Rovers");
    data()->setCurrentClub0(std::make_shared<ferv::AClub>(home));
    data()->setCurrentClub1(std::make_shared<ferv::AClub>(away));
    useFullTime(5400);
    // Replay mode allows the skip without a running match, so the skip button can be checked here
    // without a battle.
    data()->setReplayMode(true);
    // The score and the speed are put off their defaults first; otherwise the resets by the init
    // call could not be seen.
    live->setScore0(3);
    live->setAnimSpeed(2);
    live->setAnimationSpeed();

    live->initIngameInfo();
    EXPECT_EQ(labelText("0Name"), "Harbour Town");
    EXPECT_EQ(labelText("1Name"), "Mill Rovers");
    EXPECT_EQ(labelText("0Score"), "0");
    EXPECT_EQ(labelText("1Score"), "0");
    EXPECT_EQ(labelText("time"), "00' 00\"");
    EXPECT_EQ(indicatorX(), 0.f);
    EXPECT_TRUE(control("btnSkip")->isVisible());
    EXPECT_TRUE(control("btnSpeed")->isVisible());
    EXPECT_EQ(live->getAnimSpeed(), 0);
    EXPECT_EQ(engineScale(), 1.f);

    // The tutorial keeps the skip button for its own hint.
    QuorvelLib::ZelkTutorial::s_enableTutorial = true;
    live->initIngameInfo();
    // Replay mode still allows the skip, so it is the tutorial flag that hides the button until
    // the hint is shown.
    EXPECT_FALSE(control("btnSkip")->isVisible());
    live->showSkipTutorial();
    EXPECT_TRUE(control("btnSkip")->isVisible());
    EXPECT_TRUE(control("skipHelp")->isVisible());

    live->setScore1(12);
    EXPECT_EQ(labelText("1Score"), "12");
}

TEST_F(NotificationSceneMatchBarTest, TheClockFollowsTheIndicatorAlongTheBar) {
    ASSERT_GT(barWidth(), 0.f);
    struct Case {
        int fullTime;
        int t;
        float fraction;
        const char* label;
    };
    // The label is minutes and seconds of the match time: 5717 s is 95 * 60 + 17, giving 95' 17".
    // 2700 of 5400 s puts the indicator at half the bar's width and the clock at 45' 00".
    const Case cases[] = {
        {5400, 5400, 1.f, "90' 00\""},  // the end of the match, the right end
        {5717, 5717, 1.f, "95' 17\""}, {5400, 2700, 0.5f, "45' 00\""}, {5400, 0, 0.f, "00' 00\""},
        {0, 3000, 0.f, "00' 00\""},  // no match length: nothing to scale by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useFullTime(c.fullTime);
        live->setTime(c.t);
        EXPECT_NEAR(indicatorX(), c.fraction * barWidth(), 0.01f);
        // Takes no time argument: it works back from the indicator's place on the bar, so it has
        // to follow the call that moved it.
        live->updateTimeLabel();
        EXPECT_EQ(labelText("time"), c.label);
    }

    // A bar without length puts the indicator and the clock at 0 too.
    useFullTime(5400);
    // With a width of 0 the position cannot be turned back into a time, so the clock has to read 0
    // instead of dividing by the width.
    control("timeBar")->setContentSize(engine::Size(0.f, 8.f));
    live->setTime(2700);
    live->updateTimeLabel();
    EXPECT_EQ(indicatorX(), 0.f);
    EXPECT_EQ(labelText("time"), "00' 00\"");
}

TEST_F(NotificationSceneMatchBarTest, WhileTheBarShowsEachFrameWritesTheClockAndTheSkipButton) {
    useFullTime(5400);
    ferv::ScnAmazingBattle* battle = start(battleAtRound(0));
    data()->setCurGameMode(ks::MatchMode::MODE_PVP);
    live->initIngameInfo();
    live->showIngameInfo();
    // The move takes one second; the 1.1 seconds stepped below let it finish before the label is
    // read.
    live->moveToTime(5400, 1.f);
    frames.advanceTime(1.1);
    EXPECT_EQ(labelText("time"), "90' 00\"");
    EXPECT_FALSE(control("btnSkip")->isVisible());
    // Round 2 is where a PVP match allows the skip. No call refreshes the button; the next frame
    // has to pick the new round up.
    battle->setRoundIndex(2);
    frames.step();
    EXPECT_TRUE(control("btnSkip")->isVisible());

    live->hideIngameInfo();
    // The time goes back to 0, but the label must keep its last text because a hidden bar is no
    // longer updated.
    live->setTime(0);
    frames.step();
    EXPECT_EQ(labelText("time"), "90' 00\"");
}

TEST_F(NotificationSceneMatchBarTest, SkipRuleFirstMatchWins) {
    struct Case {
        const char* name;
        bool replay;
        int vip;
        std::vector<int> speeds;
        bool enableSkip;
        int round;  // -1: no match runs
        ks::MatchMode::type mode;
        int oldNextStage;  // the current stage is 101
        bool allowed;
    };
    const auto normal = ks::MatchMode::MODE_NORMAL;
    // The first rule that applies decides. A replay is allowed whatever the level. At VIP 2 and 3
    // the rounds do not help: 5 speeds with the switch on allow the skip, while 4 speeds refuse it
    // even in round 5. At VIP 0 the round counts: from 2 in reputation and PVP, from 1 on a
    // cleared stage, from 3 on a first try or in an event.
    const std::vector<Case> cases = {
        {"ReplayAtVip0WithoutAMatch", true, 0, {1}, true, -1, normal, 0, true},
        {"ReplayPastTheVipTable", true, 9, {1}, false, -1, normal, 0, true},
        {"Vip2WithFiveSpeeds", false, 2, {1, 3, 5}, true, -1, normal, 0, true},
        {"Vip2WithFourSpeeds", false, 2, {1, 3, 4}, true, 5, normal, 0, false},
        {"Vip2WithSkipSwitchedOff", false, 2, {1, 3, 5}, false, 5, normal, 0, false},
        {"VipPastTheTable", false, 3, {1, 3, 5}, true, 5, normal, 0, false},
        {"Vip0WithoutAMatch", false, 0, {1}, true, -1, ks::MatchMode::MODE_REPUTATION, 0, false},
        {"Vip0LadderRound1", false, 0, {1}, true, 1, ks::MatchMode::MODE_REPUTATION, 0, false},
        {"Vip0LadderRound2", false, 0, {1}, true, 2, ks::MatchMode::MODE_REPUTATION, 0, true},
        {"Vip0AttackRound1", false, 0, {1}, true, 1, ks::MatchMode::MODE_PVP, 0, false},
        {"Vip0AttackRound2", false, 0, {1}, true, 2, ks::MatchMode::MODE_PVP, 0, true},
        {"Vip0ClearedStageRound0", false, 0, {1}, true, 0, normal, 102, false},
        {"Vip0ClearedStageRound1", false, 0, {1}, true, 1, normal, 102, true},
        {"Vip0ClearedHardStageRound1", false, 0, {1}, true, 1, ks::MatchMode::MODE_HARD, 102, true},
        {"Vip0FirstTryRound2", false, 0, {1}, true, 2, normal, 101, false},
        {"Vip0FirstTryRound3", false, 0, {1}, true, 3, normal, 101, true},
        {"Vip0EventRound2", false, 0, {1}, true, 2, ks::MatchMode::MODE_EVENT, 102, false},
        {"Vip0EventRound3", false, 0, {1}, true, 3, ks::MatchMode::MODE_EVENT, 102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->setReplayMode(c.replay);
        useVip(c.vip, c.speeds);
        live->setEnableSkip(c.enableSkip);
        data()->setCurGameMode(c.mode);
        useStage(c.oldNextStage);
        ferv::ScnAmazingBattle* battle = c.round >= 0 ? battleAtRound(c.round) : nullptr;
        // Proves the set-up before the rule is asked: the row's battle is the current one, or
        // there is none when the round is -1.
        ASSERT_EQ(ferv::ScnAmazingBattle::s_currentAmazingBattle, battle);
        EXPECT_EQ(live->isSkipEnabled(), c.allowed);
        // The battle goes with this frame's pool.
        frames.step();
        // A battle left over from this row would hand its round to the next one, and rows meant to
        // run without a match would test the wrong thing.
        ASSERT_EQ(ferv::ScnAmazingBattle::s_currentAmazingBattle, nullptr);
    }
}

TEST_F(NotificationSceneMatchBarTest, SkipJumpsTheMatchToItsEndAndSlidesTheBarAway) {
    // VIP 0 in a reputation match at round 4 satisfies the round rule, so the skip button is
    // allowed before it is pressed.
    useVip(0, {1});
    data()->setCurGameMode(ks::MatchMode::MODE_REPUTATION);
    start(ferv::MenuMain::create());
    ferv::ScnAmazingBattle* battle = push(battleAtRound(4));
    // A screen the match opened over itself.
    push(ferv::MenuVIP::create());
    live->initIngameInfo();
    live->showIngameInfo();
    live->showSkip();
    live->appendInfo(ferv::NotificationInfo("a toast on screen"));
    live->appendInfo(ferv::NotificationInfo("the next toast"));
    // Half a second, so the first toast has finished its 0.3 s slide and is on screen when the
    // skip comes.
    frames.step(30);
    ASSERT_TRUE(live->isShowingInfo());

    engine::Node* bar = control("ingameInfo");
    // The layout's "height" control holds the distance the bar slides, so the expected end
    // position follows the layout.
    const float h = control("height")->getContentSize().height;
    ASSERT_GT(h, 0.f);
    live->onSkip(control("btnSkip"));
    EXPECT_TRUE(battle->getSkipped());
    EXPECT_FALSE(control("btnSkip")->isVisible());
    EXPECT_FALSE(control("skipHelp")->isVisible());

    frames.advanceTime(1.0);
    // The screen above the battle has been popped, and popping stopped at the battle.
    EXPECT_EQ(top(), battle);
    EXPECT_NEAR(bar->getPositionY(), h, 0.01f);
    // Only the overlay's timelines stopped: the toasts go on.
    frames.advanceTime(2.6);
    // 0.5 + 1.0 + 2.6 = 4.1 s have passed since the toasts were queued. Each lasts 2.6 s, so the
    // second one is showing, from 2.6 to 5.2 s. Had the skip stopped the toasts' actions too, the
    // first text would still be there.
    EXPECT_EQ(labelText("lblInfo"), "the next toast");
    // The next match plays its timeline again.
    live->showSkip();
    EXPECT_EQ(live->getCurrentActionId(),
              live->getAnimationManager()->getSequenceId("ingameInfoFadeIn1"));

    // With the battle on top there is nothing to pop.
    live->showIngameInfo();
    // Showing the bar undoes the slide of the earlier skip, so it starts the next match at its
    // resting place.
    EXPECT_EQ(bar->getPositionY(), 0.f);
    live->skipGame();
    frames.advanceTime(1.0);
    EXPECT_EQ(top(), battle);
}

TEST_F(NotificationSceneMatchBarTest, SpeedStepsCycleWithinTheVipRowAndAreSaved) {
    struct Case {
        int speeds;
        std::vector<int> steps;  // after each tap
    };
    // The steps wrap at the row's speed count but stop at four: 7 speeds cycle 0, 1, 2, 3 and back
    // to 0, the same as 4 speeds. With 1 speed a tap stays at step 0.
    const Case cases[] = {
        {3, {1, 2, 0, 1}},
        {7, {1, 2, 3, 0, 1}},
        {4, {1, 2, 3, 0}},
        {1, {0, 0}},
    };
    // Step -> (engine scale, animations).
    const float scales[] = {1.f, 2.f, 3.f, 2.f};
    // Step 3 is not a faster one: it goes back to scale 2 and switches the animations off.
    const bool animations[] = {true, true, true, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speeds);
        useVip(1, {1, c.speeds});
        // Init puts the step back to 0, so each row's list of steps begins from the same place.
        live->initIngameInfo();
        live->showIngameInfo();
        frames.step();
        ASSERT_EQ(live->getAnimSpeed(), 0);
        for (int expected : c.steps) {
            tapSpeed();
            EXPECT_EQ(live->getAnimSpeed(), expected);
            EXPECT_EQ(engineScale(), scales[expected]);
            EXPECT_EQ(data()->getTimeScale(), static_cast<int>(scales[expected]));
            EXPECT_EQ(data()->getShouldShowAnim(), animations[expected]);
            // Steps are stored per user id. The lookup throws when the user has no entry, so a tap
            // that saved nothing fails here.
            EXPECT_EQ(savedConfig().GameSpeed.at(testserver::GameWorld::kUserId), expected);
            auto* button = live->getControlByName<QuorvelLib::ZelkSimpleButton>("btnSpeed");
            // Pictures are numbered from 1 and steps from 0, so step 2 shows effect_3.png on the
            // button's three states.
            const std::string picture = "effect_" + std::to_string(expected + 1) + ".png";
            for (engine::Node* image :
                 {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()})
                EXPECT_TRUE(endsWith(pictureOf(image), picture)) << pictureOf(image);
        }
        live->resetAnimSpeed();
        EXPECT_EQ(engineScale(), 1.f);
    }
}

TEST_F(NotificationSceneMatchBarTest, ASecondSpeedButtonShowsTheSamePicture) {
    useVip(0, {3});
    auto* second = QuorvelLib::ZelkSimpleButton::create();
    for (int i = 0; i < 3; ++i) {
        // Each state gets a sprite of its own because a node can have just one parent.
        engine::Sprite* image = engine::Sprite::create("res/images/buttons/effect_1.png");
        if (i == 0) second->setNormalImage(image);
        if (i == 1) second->setSelectedImage(image);
        if (i == 2) second->setDisabledImage(image);
    }
    live->addChild(second);
    // The overlay finds the button by this registered name; being a child of the overlay is not
    // what links it to the speed step.
    live->regeisterControl("btnSpeed2", second);
    live->onSpeed(nullptr);
    // Two presses go from step 0 to 2, hence picture 3. They are direct calls with a null sender,
    // so the handler must not rely on the button that was pressed.
    live->onSpeed(nullptr);
    for (engine::Node* image :
         {second->getNormalImage(), second->getSelectedImage(), second->getDisabledImage()})
        EXPECT_TRUE(endsWith(pictureOf(image), "effect_3.png")) << pictureOf(image);
}

TEST_F(NotificationSceneMatchBarTest, NoSpeedRowOrNoStepsLeavesTheSpeedButtonIdle) {
    struct Case {
        const char* name;
        int vip;
        std::vector<int> speeds;
    };
    // Four ways to have no usable speed count: zero, a negative number, a level one past a table
    // of two rows, and an empty table.
    const Case cases[] = {
        {"NoSteps", 0, {0}},
        {"NegativeSteps", 1, {3, -2}},
        {"LevelPastTheTable", 2, {3, 3}},
        {"NoTable", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVip(c.vip, c.speeds);
        live->resetAnimSpeed();
        live->onSpeed(nullptr);
        EXPECT_EQ(live->getAnimSpeed(), 0);
        EXPECT_EQ(engineScale(), 1.f);
        // An idle press must not save either: the config in memory has no entry and no config file
        // has been written.
        EXPECT_TRUE(data()->getConfig().GameSpeed.empty());
        EXPECT_FALSE(std::ifstream(ferv::RecordFiles::saveFolder() + "config").good());
        EXPECT_FALSE(live->isSkipEnabled());
    }
}

}  // namespace
