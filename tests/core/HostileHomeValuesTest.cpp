// The home screen fed values at the ends of their types by the world's
// replies: the server clock at its last second, reward times and counts at
// either end. Every text stays sane and nothing overflows (the sanitizers
// stop the run on a signed overflow).
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "getUserVals_types.h"
#include "tests/core/MenuMainCallsFixture.h"

namespace {

namespace tr = kickvale::transport;

class HostileHomeValuesTest : public homescreen::MenuMainCallsFixture {};

TEST_F(HostileHomeValuesTest, ValuesAtTheEndsOfTheirTypesGiveSaneTexts) {
    struct Case {
        const char* name;
        int serverTime;
        int onlineReward;
        int count;
        int helpTime;
        bool rewardShown;
        std::string amcount;
    };
    const Case cases[] = {
        {"clock at its last second", INT_MAX, INT_MAX, 1, 5, true, "5"},
        {"clock at its last second, reward long past", INT_MAX, 1, 1, 5, true, "5"},
        {"reward time at the lowest", kNow, INT_MIN, 1, 5, false, "5"},
        {"counts at the highest", kNow, kNow + 10, INT_MAX, INT_MAX, true, "9+"},
        {"counts at the lowest", kNow, kNow + 10, INT_MIN, INT_MIN, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStack();
        user().__set_CurServerTime(c.serverTime);
        syncWorldUser();
        tr::getUserVals::structUserVals v;
        v.__set_OnlineRewardCanRecieveTime(c.onlineReward);
        v.__set_PvPAttackCount(c.count);
        v.__set_PvPBeAttackCount(c.count);
        v.__set_AnnouncementsRewardCount(c.count);
        v.__set_ChampionshipRewardCount(c.count);
        v.__set_GamblingRewardCount(c.count);
        v.__set_HelpRemainTime(c.helpTime);
        v.__set_FriendsCount(3);
        homeServices.setUserValues(v);
        enter();
        EXPECT_EQ(data()->getUserbase().CurServerTime, c.serverTime);
        EXPECT_EQ(visible("btnOnlineReward"), c.rewardShown);
        EXPECT_EQ(redPoint("amcount"), c.amcount);
        // The one-second tick and the countdowns keep running on the clock.
        for (int i = 0; i < 3; ++i) frames.step(60);
        EXPECT_LE(label("onlineRewardTimer").size(), 32u);
        EXPECT_LE(label("lblHelpTime").size(), 32u);
        EXPECT_GE(data()->getCurServerTime(), c.serverTime == INT_MAX ? INT_MAX : kNow);
    }
}

}  // namespace
