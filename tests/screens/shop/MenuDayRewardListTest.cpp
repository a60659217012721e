// The day-by-day reward lists share one screen and differ in their task,
// their title and whether the list builds every row at once.
#include <string>

#include <gtest/gtest.h>

#include "quorvel/controls/ZelkBMLabel.h"
#include "screens/shop/MenuFirstCharge.h"
#include "screens/shop/MenuNewUserRewards.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/RewardListsFixture.h"

namespace {

class MenuDayRewardListTest : public testsupport::RewardListsFixture {};

TEST_F(MenuDayRewardListTest, EachListShowsItsTaskUnderItsTitle) {
    const struct Case {
        const char* name;
        bool newUser;
        const char* title;
        bool allAtOnce;
    } cases[] = {
        {"sign-in", false, "T1438", false},
        {"new user", true, "T1440", true},
    };
    start(ferv::MenuFirstCharge::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tasks are held, with row counts that tell them apart.
        task(2, 1, true, 5);
        task(6, 0, true, 3);
        ferv::MenuDayRewardList* screen =
            c.newUser
                ? static_cast<ferv::MenuDayRewardList*>(push(ferv::MenuNewUserRewards::create()))
                : push(ferv::MenuSigninReward::create());
        ASSERT_NE(screen, nullptr);
        auto* title = screen->getControlByName<QuorvelLib::ZelkBMLabel>("bmTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), c.title);
        EXPECT_EQ(column(screen, "#animation").size(), c.newUser ? 3u : 5u);
        EXPECT_EQ(screen->getCurrentIndex(), c.newUser ? 0 : 1);
        EXPECT_EQ(listOf(screen)->getFullInit(), c.allAtOnce);
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

}  // namespace
