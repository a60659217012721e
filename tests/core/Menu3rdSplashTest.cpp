// The channel's splash gives way to the intro screen after two seconds.
#include <gtest/gtest.h>

#include "core/home/Menu3rdSplash.h"
#include "screens/account/MenuIntro.h"
#include "support/GameWorldFixture.h"

namespace {

class Menu3rdSplashTest : public testsupport::GameWorldFixture {};

// The two checks bracket the limit: 1.9 s is still short of it, and 1.9 + 0.2 = 2.1 s is past it.
TEST_F(Menu3rdSplashTest, StaysTwoSecondsThenTheIntroReplacesIt) {
    ferv::Menu3rdSplash* splash = start(ferv::Menu3rdSplash::create());
    ASSERT_NE(splash, nullptr);
    frames.advanceTime(1.9);
    EXPECT_TRUE(topIs<ferv::Menu3rdSplash>());
    EXPECT_TRUE(touchEnabled());
    frames.advanceTime(0.2);
    EXPECT_TRUE(topIs<ferv::MenuIntro>());
    frames.step(2);
    EXPECT_NE(dynamic_cast<ferv::MenuIntro*>(engine::Director::getInstance()->getRunningScene()),
              nullptr);
    // One entry on the stack shows that the splash was replaced. Had the intro been pushed on top,
    // there would be two.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
}

}  // namespace
