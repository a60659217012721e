/*
 * Checks what the personal and the guild progress screens share, driving both through a pointer to
 * their common base. SetUp puts a guild into the test server's world, openFlow opens a screen of
 * either kind and drains the first replies, and the tests then press a button or move the phase
 * and look at the sent requests or the visible controls. The guild has to be in the world before
 * openFlow, since a guild cup's requests carry the id from that record.
 */
#include <string>

#include <gtest/gtest.h>

#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/modes/MenuChart16.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "screens/modes/MenuSchedule.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuChampionshipFlowBaseTest : public CupFixture {
protected:
    // The user's guild, 55, takes part in the guild cup, so its record
    // hides "notJoin".
    void SetUp() override {
        CupFixture::SetUp();
        ks::structGuildDetail guild;
        guild.GuildBase.__set_Id(55);
        guild.GuildBase.__set_guildChampionshipTeamId(0);
        world.edit([&](testserver::WorldState& w) {
            w.inGuild = true;
            w.guild = guild;
        });
    }
    void TearDown() override {
        CupFixture::TearDown();
        // An empty guild replaces the one a guild screen's reply put into the user data, so that
        // id 55 does not carry over into a later test.
        data->setMyGuild(ks::structGuildDetail());
    }
    // The progress screen of the kind, after its first replies (the guild
    // record of a guild cup among them).
    ferv::MenuChampionshipFlowBase* openFlow(bool guild, bool signedUp = true) {
        // The signedUp argument reaches only the personal screen; a guild cup is opened with false
        // whatever the caller passes.
        ferv::MenuChampionshipFlowBase* screen =
            guild ? static_cast<ferv::MenuChampionshipFlowBase*>(
                        open<ferv::MenuGuildChampionshipFlow>(cup(30, 12, 4), 4, kNow - 10,
                                                              kNow + 900, false))
                  : open<ferv::MenuChampionshipFlow>(cup(9, 8, 4), 4, kNow - 10, kNow + 900,
                                                     signedUp);
        drain();
        return screen;
    }
};

TEST_F(MenuChampionshipFlowBaseTest, TheBracketAndTheScheduleAreAskedForWithTheCupKind) {
    tr::getChampionshipSchedule::Response schedule;
    schedule.__set_Schedule({"A|10:00"});
    cups.setSchedule(schedule);
    const struct Case {
        const char* name;
        bool guild;
        ks::Chshp_Type::type type;
        int32_t guildId;
    } cases[] = {
        {"personal cup", false, ks::Chshp_Type::CHSHPTYPE_NORMAL, -1},
        {"guild cup", true, ks::Chshp_Type::CHSHPTYPE_GUILD, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = openFlow(c.guild);
        // The request log keeps growing over the cases, so the count taken before the press is the
        // index of the request that the press adds.
        const size_t brackets = calls(502);
        screen->onChart16(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
        const auto bracket = world.requests<tr::getChampionshipVsMap::Request>(502)[brackets];
        EXPECT_EQ(bracket.Type, c.type);
        EXPECT_EQ(bracket.GuildId, c.guildId);
        EXPECT_EQ(bracket.Season, 2);
        EXPECT_EQ(dynamic_cast<ferv::MenuChart16*>(top())->getIsGuild(), c.guild);
        drain();

        // The bracket now covers the first screen, so the schedule is asked for from a newly
        // opened one.
        screen = openFlow(c.guild);
        const size_t schedules = calls(503);
        screen->onSchedule(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuSchedule>(); }));
        EXPECT_EQ(world.requests<tr::getChampionshipSchedule::Request>(503)[schedules].GuildId,
                  c.guildId);
        drain();
    }
}

TEST_F(MenuChampionshipFlowBaseTest, OnlyAPersonalCupShowsNotJoinAndLineUpByTheSignUp) {
    const struct Case {
        const char* name;
        bool guild;
        bool signedUp;
        bool notJoin;
        bool formation;
    } cases[] = {
        {"personal, signed up", false, true, false, true},
        {"personal, not signed up", false, false, true, false},
        // The base's sign-up flag stays clear on a guild cup: the guild decides.
        {"guild", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ferv::MenuChampionshipFlowBase* screen = openFlow(c.guild, c.signedUp);
        // A later phase redraws the buttons in place.
        screen->gotoNextChampionshipStep(6, kNow, kNow + 900, kNow);
        EXPECT_EQ(shown(screen, "notJoin"), c.notJoin);
        EXPECT_EQ(shown(screen, "btnFormation"), c.formation);
        EXPECT_FALSE(shown(screen, "btnCheckTeam"));
    }
}

}  // namespace
