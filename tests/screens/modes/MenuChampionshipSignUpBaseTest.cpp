/*
 * Covers what the personal and the guild sign-up screens share: asking for last season's bracket
 * and giving way to a progress screen when the phase moves on. openSignUp opens either kind in
 * phase 0 and drains the first replies, after which a test calls the handler or the phase step
 * through the common base pointer. The new top screen is then cast to its concrete type to see
 * whether the right kind was opened and what it was given.
 */
#include <gtest/gtest.h>

#include "getChampionshipVsMap_types.h"
#include "screens/modes/MenuAChampionship.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/modes/MenuChart16.h"
#include "screens/modes/MenuGuildChampionship.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuChampionshipSignUpBaseTest : public CupFixture {
protected:
    void TearDown() override {
        CupFixture::TearDown();
        // Removes the guild that the guild progress screen's reply may have left in the user data,
        // so the next test starts without one.
        data->setMyGuild(ks::structGuildDetail());
    }
    ferv::MenuChampionshipSignUpBase* openSignUp(bool guild, bool signedUp) {
        ferv::MenuChampionshipSignUpBase* screen =
            guild
                ? static_cast<ferv::MenuChampionshipSignUpBase*>(open<ferv::MenuGuildChampionship>(
                      cup(30, 12, 0), 0, kNow - 10, kNow + 900, signedUp))
                : open<ferv::MenuAChampionship>(cup(9, 8, 0), 0, kNow - 10, kNow + 900, signedUp);
        drain();
        return screen;
    }
};

TEST_F(MenuChampionshipSignUpBaseTest, LastSeasonIsAskedForAndShownWithTheCupKind) {
    const struct Case {
        const char* name;
        bool guild;
        ks::Chshp_Type::type type;
    } cases[] = {
        {"personal cup", false, ks::Chshp_Type::CHSHPTYPE_NORMAL},
        {"guild cup", true, ks::Chshp_Type::CHSHPTYPE_GUILD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = openSignUp(c.guild, false);
        // Requests of earlier cases stay in the log, so the old count serves as the index of the
        // new request.
        const size_t before = calls(502);
        screen->onLastSeason(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
        const auto request = world.requests<tr::getChampionshipVsMap::Request>(502)[before];
        EXPECT_EQ(request.Type, c.type);
        // Last season's bracket is asked for without a guild id even for a guild cup; only the
        // type tells the kinds apart. The cup's season is 2, so the previous one is 1.
        EXPECT_EQ(request.GuildId, -1);
        EXPECT_EQ(request.Season, 1);
        auto* bracket = dynamic_cast<ferv::MenuChart16*>(top());
        EXPECT_EQ(bracket->getIsGuild(), c.guild);
        EXPECT_EQ(bracket->getSeason(), 1);
        drain();
    }
}

TEST_F(MenuChampionshipSignUpBaseTest, ALaterPhaseHandsTheCupToTheProgressScreenOfItsKind) {
    const struct Case {
        const char* name;
        bool guild;
        bool signedUp;
    } cases[] = {
        {"personal cup, signed up", false, true},
        {"personal cup, not signed up", false, false},
        {"guild cup", true, false},
    };
    // The guild progress screen asks for the guild when it opens.
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(55);
    world.edit([&](testserver::WorldState& w) {
        w.inGuild = true;
        w.guild = guild;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = openSignUp(c.guild, c.signedUp);
        // Taken as a copy before the step, so that the later comparison does not read from a
        // screen that has been replaced.
        const ks::Championship held = screen->getChampionship();
        // The three times differ from each other and from the ones used at opening, so a swapped
        // or a stale value would be noticed in the checks below.
        screen->gotoNextChampionshipStep(1, kNow + 5, kNow + 600, kNow + 1);
        ASSERT_TRUE(pumpUntil([&] {
            // The sign-up screen is itself a MenuChampionshipBase, so the cast alone would already
            // succeed before the change; comparing the pointer makes the wait last until another
            // screen is on top.
            return top() != screen && dynamic_cast<ferv::MenuChampionshipBase*>(top()) != nullptr;
        }));
        auto* flow = dynamic_cast<ferv::MenuChampionshipBase*>(top());
        EXPECT_EQ(dynamic_cast<ferv::MenuGuildChampionshipFlow*>(flow) != nullptr, c.guild);
        EXPECT_EQ(dynamic_cast<ferv::MenuChampionshipFlow*>(flow) != nullptr, !c.guild);
        EXPECT_EQ(flow->getChampionship().Id, held.Id);
        EXPECT_EQ(flow->getChampionshipState(), 1);
        EXPECT_EQ(flow->getStartTime(), kNow + 5);
        EXPECT_EQ(flow->getEndTime(), kNow + 600);
        EXPECT_EQ(flow->getServerTime(), kNow + 1);
        // The personal flag goes along; a guild cup's flag stays its own.
        EXPECT_EQ(flow->getIsSignUp(), c.signedUp);
        drain();
    }
}

}  // namespace
