// The way back from a match: the return loading screen routes to the screen of
// the match mode, pops over a replay, follows the campaign's progression, and
// goes home once when the screen it wants is not open.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "core/home/MenuMain.h"
#include "match/MenuLoadingMainMenu.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "screens/modes/MenuCampMatch.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuLadder.h"
#include "screens/modes/MenuPvPSearch.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuNoticeCenter.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuLoadingMainMenu;
using QuorvelLib::Director;
using QuorvelLib::Scene;

// Names for scene classes, so that a whole stack can be compared as a list of values. kNone stands
// for a null scene and kOther for a scene of none of the listed classes.
enum Screen { kNone, kHome, kChapter, kStage, kLadder, kSearch, kCamp, kNotice, kOther };

// The first cast that succeeds decides, so a class derived from another listed one would have to
// be tested before its base. A null scene fails every cast and falls through to kNone.
Screen kindOf(Scene* scene) {
    if (dynamic_cast<ferv::MenuMain*>(scene)) return kHome;
    if (dynamic_cast<ferv::MenuChapter*>(scene)) return kChapter;
    if (dynamic_cast<ferv::MenuStage*>(scene)) return kStage;
    if (dynamic_cast<ferv::MenuLadder*>(scene)) return kLadder;
    if (dynamic_cast<ferv::MenuPvPSearch*>(scene)) return kSearch;
    if (dynamic_cast<ferv::MenuCampMatch*>(scene)) return kCamp;
    if (dynamic_cast<ferv::MenuNoticeCenter*>(scene)) return kNotice;
    return scene != nullptr ? kOther : kNone;
}

// The counterpart of kindOf for the named screens. kNone and kOther both give a plain Scene, which
// kindOf reports as kOther.
Scene* make(Screen kind) {
    switch (kind) {
        case kHome:
            return ferv::MenuMain::create();
        case kChapter:
            return ferv::MenuChapter::create();
        case kStage:
            return ferv::MenuStage::create();
        case kLadder:
            return ferv::MenuLadder::create();
        case kSearch:
            return ferv::MenuPvPSearch::create();
        case kCamp:
            return ferv::MenuCampMatch::create();
        case kNotice:
            return ferv::MenuNoticeCenter::create();
        default:
            return Scene::create();
    }
}

// Each test sets mode and progress, builds a scene stack with returnOver, waits with loadingGone
// until the loading screen has left, and then reads which screens remain. The inputs are statics
// and shared state, so TearDown puts back those that the base fixture isn't relied on to reset.
class MenuLoadingMainMenuTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The preload list and its count are static and belong together, so both are reset. Images
        // noted by an earlier test would otherwise still be there when the loading screen starts.
        QuorvelLib::ZelkPreloadImage::s_preloadImages.clear();
        QuorvelLib::ZelkPreloadImage::resetPreloadcount();
        // Twelve rounds make an ordinary match. The tutorial test replaces this with nine to get
        // its short one.
        state()->setGameResult(match(std::vector<ks::RoundRecord>(12)));
    }
    void TearDown() override {
        MenuLoadingMainMenu::s_replayMode = false;
        QuorvelLib::TutorialRegistry::s_enableTutorial = false;
        state()->getChapterList().clear();
        state()->setReplayOldStage(false);
        state()->setCurChapter(0);
        state()->setCurStage(0);
        state()->setNewChapterUnlocked(false);
        BattleFixture::TearDown();
    }

    // The screens, bottom first, then the battle and the end screen, which
    // hands over to the loading screen; the frames until it has gone.
    void returnOver(const std::vector<Screen>& below, bool replay = false) {
        // The home screen sets the normal mode when it enters; the match's
        // mode is the one set before, as when a mode screen starts a match.
        const ks::MatchMode::type mode = state()->getCurGameMode();
        // The engine takes the last case's top screen on at the next frame.
        frames.step();
        // Only the bottom screen depends on what is there already: an empty stack needs
        // runWithScene, while a stack left by an earlier case is dropped by popAllAndRunWithScene.
        // The others are pushed on top, with a frame after each so that it has entered before the
        // next one covers it.
        bool first = true;
        for (Screen kind : below) {
            Scene* scene = make(kind);
            ASSERT_NE(scene, nullptr);
            if (first && Director::getSceneStack().empty())
                Director::runWithScene(scene);
            else if (first)
                Director::popAllAndRunWithScene(scene);
            else
                Director::pushScene(scene);
            first = false;
            frames.step();
        }
        for (int i = 0; i < 2; ++i) {
            Director::pushScene(Scene::create());
            frames.step();
        }
        state()->setCurGameMode(mode);
        MenuLoadingMainMenu::returnLoading();
        // This is assigned for false as well, so a replay in an earlier return can't carry over
        // into this one.
        MenuLoadingMainMenu::s_replayMode = replay;
        frames.step();
    }
    // Returns false when the loading screen is still on top after maxFrames. Callers choose the
    // bound to suit the route: 3 for the direct way home, 20 for the tutorial's flip.
    bool loadingGone(int maxFrames = 10) {
        return frames.waitFor([] { return dynamic_cast<MenuLoadingMainMenu*>(top()) == nullptr; },
                              maxFrames);
    }
    static std::vector<Screen> stackKinds() {
        std::vector<Screen> kinds;
        for (Scene* scene : Director::getSceneStack()) kinds.push_back(kindOf(scene));
        return kinds;
    }
    // Chapter 0 with stages 101..103, the user's stars on the first count.
    static void chapterOfThree(int starred) {
        ks::ChapterInfo chapter;
        for (int i = 0; i < 3; ++i) {
            ks::clubInfo stage;
            stage.Id = 101 + i;
            // With starred at 2, stages 101 and 102 have three stars and stage 103 has none, so
            // the chapter isn't complete.
            stage.Stars = i < starred ? 3 : 0;
            chapter.ClubList.push_back(stage);
        }
        state()->getChapterList() = {chapter};
    }
};

TEST_F(MenuLoadingMainMenuTest, EachModeReturnsToItsOwnScreen) {
    // Every target is open at the same time, so the mode alone decides the result. For
    // MODE_REPUTATION the return has to pass over the notice, camp and search screens to reach the
    // ladder.
    const std::vector<Screen> all = {kHome, kChapter, kStage, kLadder, kSearch, kCamp, kNotice};
    struct Case {
        ks::MatchMode::type mode;
        Screen expected;
    } cases[] = {
        {ks::MatchMode::MODE_CAMP, kCamp},          {ks::MatchMode::MODE_EVENT, kStage},
        {ks::MatchMode::MODE_PVP_REVENGE, kNotice}, {ks::MatchMode::MODE_REPUTATION, kLadder},
        {ks::MatchMode::MODE_PVP, kSearch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The mode has to be set before returnOver, which saves it on entry and restores it after
        // the home screen has changed it.
        state()->setCurGameMode(c.mode);
        returnOver(all);
        ASSERT_TRUE(loadingGone());
        EXPECT_EQ(kindOf(top()), c.expected);
    }
}

TEST_F(MenuLoadingMainMenuTest, AReplayPopsItselfAndTheReplay) {
    state()->setCurGameMode(ks::MatchMode::MODE_REPUTATION);
    // The stack is home, notice centre and two plain scenes before the loading screen takes over.
    // Afterwards only the first two may be left. The ladder that MODE_REPUTATION leads to isn't
    // open, so taking that route would have ended at home.
    returnOver({kHome, kNotice}, true);
    ASSERT_TRUE(loadingGone());
    // The notice centre started the replay; the ladder route is not taken.
    EXPECT_EQ(stackKinds(), (std::vector<Screen>{kHome, kNotice}));
}

TEST_F(MenuLoadingMainMenuTest, TheCampaignFollowsTheStageThatWasPlayed) {
    // Stages count from 0, so stage 2 is the last of the three. With ChapterReward at 1 the stage
    // screen stays; at 2 it is popped and the chapter screen is on top. The last two cases differ
    // only in the stars: all three starred sets the unlocked flag, two of three leaves it false.
    struct Case {
        const char* name;
        int stage;
        bool replayOld;
        int chapterReward;
        int starred;
        int lastNormalId;
        std::vector<Screen> expected;
        bool unlocked;
    } cases[] = {
        {"an old stage again", 0, true, 0, 3, 0, {kHome, kChapter, kStage}, false},
        {"the next stage is offered", 1, false, 0, 3, 0, {kHome, kChapter, kStage}, false},
        {"last stage, reward not taken", 2, false, 1, 3, 0, {kHome, kChapter, kStage}, false},
        {"last stage, a new chapter", 2, false, 2, 3, 201, {kHome, kChapter}, true},
        {"last stage, already further", 2, false, 2, 2, 201, {kHome, kChapter}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chapterOfThree(c.starred);
        state()->setCurStage(c.stage);
        state()->setReplayOldStage(c.replayOld);
        state()->getUserbase().ChapterReward = static_cast<int16_t>(c.chapterReward);
        state()->getUserbase().LastNormalId = c.lastNormalId;
        // The flag is cleared for each case, so a true read below was set by this return and not
        // by the one before.
        state()->setNewChapterUnlocked(false);
        returnOver({kHome, kChapter, kStage});
        ASSERT_TRUE(loadingGone());
        EXPECT_EQ(stackKinds(), c.expected);
        EXPECT_EQ(state()->getNewChapterUnlocked(), c.unlocked);
    }
}

// The list holds one chapter, so index 4 lies outside it although all the campaign's screens are
// open. In the other case the index is valid but no ladder is on the stack. Both must end with
// home alone.
TEST_F(MenuLoadingMainMenuTest, AMissingScreenOrStageGoesHomeOnceAndSaysSo) {
    struct Case {
        const char* name;
        ks::MatchMode::type mode;
        int chapter;
        std::vector<Screen> below;
    } cases[] = {
        {"ladder not open", ks::MatchMode::MODE_REPUTATION, 0, {kHome, kChapter}},
        {"chapter outside the list", ks::MatchMode::MODE_NORMAL, 4, {kHome, kChapter, kStage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chapterOfThree(3);
        state()->setCurGameMode(c.mode);
        state()->setCurChapter(c.chapter);
        // The capture is created anew for each case, so a count of 1 means one message per return.
        // A second trip home within the same return would raise it.
        testsupport::LogCapture log;
        returnOver(c.below);
        ASSERT_TRUE(loadingGone(3));
        EXPECT_EQ(stackKinds(), std::vector<Screen>{kHome});
        EXPECT_EQ(log.count("back to the home screen"), 1u);
    }
}

TEST_F(MenuLoadingMainMenuTest, WithoutAHomeScreenBelowANewOneRunsAlone) {
    state()->setCurGameMode(ks::MatchMode::MODE_CAMP);
    // Neither the camp screen that the mode wants nor a home screen is on the stack, so there is
    // nothing to pop back to. Home has to be created, and the ladder below must go as well.
    returnOver({kLadder});
    ASSERT_TRUE(loadingGone(3));
    EXPECT_EQ(stackKinds(), std::vector<Screen>{kHome});
}

TEST_F(MenuLoadingMainMenuTest, TheTutorialsShortMatchFlipsHomeWhateverTheMode) {
    QuorvelLib::TutorialRegistry::s_enableTutorial = true;
    // Nine rounds together with the enabled tutorial make the short match. The ladder is open and
    // MODE_REPUTATION would normally lead there, so ending at home shows that the tutorial is
    // decided before the mode.
    state()->setGameResult(match(std::vector<ks::RoundRecord>(9)));
    state()->setCurGameMode(ks::MatchMode::MODE_REPUTATION);
    returnOver({kHome, kLadder});
    ASSERT_TRUE(loadingGone(20));
    EXPECT_EQ(kindOf(Director::getSceneStack().back()), kHome);
}

}  // namespace
