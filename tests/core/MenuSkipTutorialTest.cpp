// The opening animation and the offer to skip the tutorial: the way from
// one to the other, one skip only, and the way home.
#include <gtest/gtest.h>

#include "core/home/MenuChangeNickName.h"
#include "core/home/MenuGameIntro.h"
#include "core/home/MenuMain.h"
#include "core/home/MenuSkipTutorial.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "support/GameWorldFixture.h"

namespace {

// Runs the intro and the skip offer as starting screens and follows where their handlers or the
// passing of time lead. The tutorial step is a static that outlives each test, so TearDown sets it
// back to -1, the value that skipping also leaves.
class MenuSkipTutorialTest : public testsupport::GameWorldFixture {
protected:
    void TearDown() override {
        QuorvelLib::ZelkTutorial::s_crtTutorialStep = -1;
        GameWorldFixture::TearDown();
    }
};

TEST_F(MenuSkipTutorialTest, TheIntroHidesTheLoadingHintAndShowsSkipOnItsEvent) {
    // Shown first, so that finding it hidden afterwards is the intro's doing.
    overlay->showWebLoading();
    ferv::MenuGameIntro* intro = start(ferv::MenuGameIntro::create());
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(overlay->isWebLoadingShown());
    EXPECT_FALSE(intro->getShouldRenderParent());
    engine::Node* skip = intro->getControlByName("btnSkip");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->isVisible());
    // The timeline event is called by hand, so no time has to pass here.
    intro->onShowSkipButton(nullptr, 0);
    EXPECT_TRUE(skip->isVisible());
    intro->onSkip(nullptr);
    // Touch is off at once, before the frames that bring up the offer, so a second tap cannot land
    // in between.
    EXPECT_FALSE(touchEnabled());
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuSkipTutorial>());
}

TEST_F(MenuSkipTutorialTest, TheIntroTimelineRevealsSkipAndEndsInTheOffer) {
    ferv::MenuGameIntro* intro = start(ferv::MenuGameIntro::create());
    ASSERT_NE(intro, nullptr);
    // The button is there by 2.5 seconds; 4 more, 6.5 in all, bring the offer without a press.
    frames.advanceTime(2.5);
    EXPECT_TRUE(intro->getControlByName("btnSkip")->isVisible());
    frames.advanceTime(4.0);
    EXPECT_TRUE(topIs<ferv::MenuSkipTutorial>());
}

TEST_F(MenuSkipTutorialTest, SkippingTwiceOpensTheForcedNicknameScreenOnce) {
    // Any step other than -1 would do to make the reset visible.
    QuorvelLib::ZelkTutorial::s_crtTutorialStep = 10010;
    ferv::MenuSkipTutorial* offer = start(ferv::MenuSkipTutorial::create());
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->getShouldRenderParent());
    // Kept past its replacement so the second press reaches it.
    offer->retain();
    offer->onSkip(nullptr);
    EXPECT_EQ(QuorvelLib::ZelkTutorial::s_crtTutorialStep, -1);
    frames.step(2);
    auto* nickname = dynamic_cast<ferv::MenuChangeNickName*>(top());
    ASSERT_NE(nickname, nullptr);
    EXPECT_TRUE(nickname->getForceSet());

    // Both choices are tried on the offer already replaced. Sixty frames give a late transition
    // time to appear, and the same nickname screen must still be the only scene.
    offer->onSkip(nullptr);
    offer->onPlay(nullptr);
    frames.step(60);
    EXPECT_EQ(top(), nickname);
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
    // Balances the retain above.
    offer->release();
}

TEST_F(MenuSkipTutorialTest, PlayingGoesHomeThroughAFadeWithTheTutorialOn) {
    QuorvelLib::ZelkTutorial::s_crtTutorialStep = 10010;
    ferv::MenuSkipTutorial* offer = start(ferv::MenuSkipTutorial::create());
    ASSERT_NE(offer, nullptr);
    offer->onPlay(nullptr);
    EXPECT_TRUE(topIs<ferv::MenuMain>());
    // The scene stack names the home screen at once, but the engine's running scene is the fade
    // until it ends, so a second passes before that is checked.
    frames.advanceTime(1.0);
    EXPECT_NE(dynamic_cast<ferv::MenuMain*>(engine::Director::getInstance()->getRunningScene()),
              nullptr);
    EXPECT_EQ(QuorvelLib::ZelkTutorial::s_crtTutorialStep, 10010);
}

}  // namespace
