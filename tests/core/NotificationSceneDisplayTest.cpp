// What the overlay shows outside matches, with its packaged layout: the skip
// hint it prepares, the loading indicator with its tip, the toast queue, the
// broadcast strings handed to the home screen and the touch area.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "core/home/MenuMain.h"
#include "engine/Random.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/RotateNode.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/util/Random.h"
#include "screens/shop/MenuVIP.h"

namespace {

namespace ks = kickvale::structs;

// Checks the overlay's display outside matches by calling its methods, stepping frames and reading
// the controls of its packaged layout. Tests of timed behaviour measure in frames or seconds, so
// they depend on the fixture's frame clock and not on real time. Tips come from the global values,
// broadcasts go on to a home screen if the stack has one, and the tutorial flag is static state
// that decides whether the skip hint stays visible.
class NotificationSceneDisplayTest : public coretest::OverlayFixture {
protected:
    static void useTips(const std::vector<std::string>& tips) {
        // Starts from empty global values, so the other global settings are replaced along with
        // the tips.
        ks::structGlobalVals values;
        values.__set_TipsList(tips);
        data()->setGlobalVals(values);
    }
};

TEST_F(NotificationSceneDisplayTest, TheSkipHintLoopsItsTimelineUnderTheHiddenSkipHelp) {
    engine::Node* skipHelp = control("skipHelp");
    ASSERT_NE(skipHelp, nullptr);
    EXPECT_FALSE(skipHelp->isVisible());
    ASSERT_EQ(skipHelp->getChildren().size(), 1u);
    auto* hint = dynamic_cast<QuorvelLib::Actor*>(skipHelp->getChildren()[0]);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getAnimFile(), ferv::NotificationScene::kSkipTutorialFile);
    const int running = hint->getSequenceId("running");
    // Guards the comparisons below: a missing sequence would give a negative id, which the current
    // action might match by accident.
    ASSERT_GE(running, 0);
    EXPECT_EQ(hint->getCurrentActionId(), running);
    // The one-second timeline is still on after several passes.
    frames.advanceTime(3.5);
    EXPECT_EQ(hint->getCurrentActionId(), running);

    // It moves while it shows and holds still while hidden.
    engine::Node* pointer = hint->getControlByName("pointer");
    ASSERT_NE(pointer, nullptr);
    // The flag has to be on before the hint is shown, since the hint goes away in the next frame
    // when it is off.
    QuorvelLib::ZelkTutorial::s_enableTutorial = true;
    live->showSkipTutorial();
    const float shownFrom = pointer->getPositionY();
    frames.advanceTime(0.25);
    EXPECT_TRUE(skipHelp->isVisible());
    EXPECT_NE(pointer->getPositionY(), shownFrom);
    // Nothing hides the hint directly; clearing the flag is enough and the next frame's update
    // does it.
    QuorvelLib::ZelkTutorial::s_enableTutorial = false;
    frames.step();
    EXPECT_FALSE(skipHelp->isVisible());
    const float hiddenAt = pointer->getPositionY();
    frames.advanceTime(0.25);
    // An exact comparison is right here, because a paused timeline writes no new position. The
    // action is still the running one, so it is held and not stopped.
    EXPECT_EQ(pointer->getPositionY(), hiddenAt);
    EXPECT_EQ(hint->getCurrentActionId(), running);
}

TEST_F(NotificationSceneDisplayTest, TheLoadingIndicatorSpinsWithATipFromTheSeededSource) {
    const std::vector<std::string> tips = {"tip 0", "tip 1", "tip 2", "tip 3", "tip 4"};
    useTips(tips);
    auto* spinner = live->getControlByName<QuorvelLib::RotateNode>("loadingRotationNode");
    ASSERT_NE(spinner, nullptr);
    for (uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        const int expected = QuorvelLib::getRandom(static_cast<int>(tips.size()));
        // Seeding again with the same value replays the sequence, so the overlay's draw must equal
        // the one just made. This holds while the tip is the first random number that showing the
        // indicator takes; a draw added before it would shift the result.
        engine::Random::seed(seed);
        live->showWebLoading();
        EXPECT_TRUE(control("loading")->isVisible());
        EXPECT_NE(spinner->getActionByTag(QuorvelLib::RotateNode::kRotationTag), nullptr);
        EXPECT_EQ(labelText("loadingHint"), tips[static_cast<size_t>(expected)]);
        live->hideWebLoading();
        EXPECT_FALSE(control("loading")->isVisible());
    }
}

TEST_F(NotificationSceneDisplayTest, AnEmptyTipListKeepsTheLastTip) {
    useTips({"the only tip"});
    live->showWebLoading();
    live->hideWebLoading();
    // The empty list must not be used for a draw or blank the label; the indicator still shows,
    // with the earlier text.
    useTips({});
    live->showWebLoading();
    EXPECT_TRUE(live->isWebLoadingShown());
    EXPECT_EQ(labelText("loadingHint"), "the only tip");
}

TEST_F(NotificationSceneDisplayTest, HidingTheIndicatorDropsTheOverlaysOwnLocks) {
    // Three locks and a single hide: the count must drop straight to 0 instead of going down by
    // one.
    live->setWebLockCount(3);
    live->showWebLoading();
    live->hideWebLoading();
    EXPECT_EQ(live->getWebLockCount(), 0);
    EXPECT_TRUE(live->getLockedRequests().empty());
    EXPECT_FALSE(live->isWebLoadingShown());
}

TEST_F(NotificationSceneDisplayTest, ThreeToastsOfOneFrameShowOneAfterAnotherInOrder) {
    engine::Node* panel = control("info");
    ASSERT_NE(panel, nullptr);
    // Taken before the first toast moves the panel, as the reference for both the slide distance
    // and the return.
    const float restY = panel->getPositionY();
    const float h = panel->getContentSize().height;
    ASSERT_GT(h, 0.f);

    for (const char* text : {"first", "second", "third"})
        live->appendInfo(ferv::NotificationInfo(text));
    struct Shown {
        std::string text;
        unsigned long frame;
        size_t queued;
    };
    std::vector<Shown> shown;
    float lowestY = restY;
    unsigned long endFrame = 0;
    // Three toasts of 156 frames need 468, so 600 frames leave room for the last one to end.
    for (int i = 0; i < 600; ++i) {
        frames.step();
        const std::string now = labelText("lblInfo");
        // A new toast is recognised by its changed text, so the three texts must differ. The queue
        // length is recorded in the same frame.
        if (live->isShowingInfo() && (shown.empty() || shown.back().text != now))
            shown.push_back({now, frames.framesStepped(), live->getInfoQueue().size()});
        lowestY = std::min(lowestY, panel->getPositionY());
        // Keeps the first frame in which nothing shows. A gap between two toasts would set it too
        // early and fail the last duration check.
        if (!shown.empty() && !live->isShowingInfo() && endFrame == 0)
            endFrame = frames.framesStepped();
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[1].text, "second");
    EXPECT_EQ(shown[2].text, "third");
    // Each toast leaves the queue as it shows.
    EXPECT_EQ(shown[0].queued, 2u);
    EXPECT_EQ(shown[1].queued, 1u);
    EXPECT_EQ(shown[2].queued, 0u);
    // 0.3 s in, 2 s shown, 0.3 s out: 156 frames at 60 a second.
    const double perToast = 2.6 * 60.0;
    // Two frames of tolerance allow for steps that fall on either side of a frame boundary.
    EXPECT_NEAR(static_cast<double>(shown[1].frame - shown[0].frame), perToast, 2.0);
    EXPECT_NEAR(static_cast<double>(shown[2].frame - shown[1].frame), perToast, 2.0);
    EXPECT_NEAR(static_cast<double>(endFrame - shown[2].frame), perToast, 2.0);
    EXPECT_LE(shown[0].frame, 1u);
    // It slid down by its own height and came back.
    EXPECT_NEAR(lowestY, restY - h, 0.01f);
    EXPECT_NEAR(panel->getPositionY(), restY, 0.01f);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(NotificationSceneDisplayTest, BroadcastsWithoutAHomeScreenAreOnlyKept) {
    start(ferv::MenuVIP::create());
    std::vector<ks::ABroadcasting> list(2);
    list[0].__set_content("server opens a new cup");
    list[1].__set_content("double coins tonight");
    // Starts from -1 so that the 0 expected below must come from the call itself.
    live->setCurrrentBroadcastingIndex(-1);
    live->setLanternStrings(list, true);
    EXPECT_EQ(live->getLanternStrings(),
              (std::vector<std::string>{"server opens a new cup", "double coins tonight"}));
    EXPECT_EQ(live->getCurrrentBroadcastingIndex(), 0);
}

TEST_F(NotificationSceneDisplayTest, BroadcastsGoToTheMarqueeOfAHomeScreenOnTheStack) {
    ferv::MenuMain* home = start(ferv::MenuMain::create());
    auto* marquee = home->getControlByName<QuorvelLib::ZelkStringLantern>("broadcast");
    ASSERT_NE(marquee, nullptr);
    // The home screen need not be on top.
    push(ferv::MenuVIP::create());

    // The texts of the two passes differ by the " r" ending, so the second pass cannot succeed on
    // strings left over from the first.
    for (bool random : {true, false}) {
        SCOPED_TRACE(random);
        std::vector<ks::ABroadcasting> list(3);
        for (size_t i = 0; i < list.size(); ++i)
            list[i].__set_content("news " + std::to_string(i) + (random ? " r" : ""));
        live->setLanternStrings(list, random);
        EXPECT_EQ(marquee->getStrings(), live->getLanternStrings());
        EXPECT_EQ(marquee->getStrings().size(), 3u);
        EXPECT_EQ(marquee->getRandom(), random);
    }
}

TEST_F(NotificationSceneDisplayTest, AnyTouchClearsTheIdleTimeAndStillReachesTheScreen) {
    // A minimal screen that counts touches. The count of 1 shows that the overlay notices the tap
    // without swallowing it.
    struct Screen : ferv::MenuCommon {
        static Screen* make() { return initScreen(new Screen()); }
        bool onInit() override {
            setIsTouchEnabled(true);
            return true;
        }
        void onTouchesBegan(const engine::TouchList&) override { ++touched; }
        int touched = 0;
    };
    Screen* screen = start(Screen::make());
    live->setNoTouchTime(250.f);
    frames.step();
    taps.tapAt(engine::Vec2(100.f, 100.f));
    EXPECT_EQ(live->getNoTouchTime(), 0.f);
    EXPECT_EQ(screen->touched, 1);
}

}  // namespace
