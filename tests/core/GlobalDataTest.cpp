/*
 * Checks the client's shared state store, GlobalData, through its accessors: starting values,
 * which user base it accepts, its server clock, the lookup of the user's own guild member, and
 * copies against shared values. Two small builders supply records that carry just the fields a
 * test reads. The clock tests install a hand-driven clock before creating the store, so time moves
 * only when a test advances it. The last test reads the virtual table layout out of member
 * pointers and therefore depends on the compiler's ABI.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/state/GlobalData.h"
#include "core/state/SkillColor.h"
#include "engine/Clock.h"

namespace {

using ferv::GlobalData;
namespace ks = kickvale::structs;

// Fields not set here keep their defaults. The name serves as a marker that shows which of two
// bases the store ended up holding.
ks::Userbase userBase(int32_t id, int32_t serverTime, const std::string& name = "") {
    ks::Userbase u;
    u.Id = id;
    u.CurServerTime = serverTime;
    u.Name = name;
    return u;
}

// MemberId and the user's Id differ on purpose: user 7 gets MemberId 70. A lookup that compared
// the user's Id with MemberId would find nobody here.
ks::structGuildMember member(int32_t userId, const std::string& name) {
    ks::structGuildMember m;
    m.MemberId = userId * 10;
    m.GuildUserBase.Id = userId;
    m.GuildUserBase.Name = name;
    return m;
}

TEST(GlobalDataTest, StartsWithTheListedValues) {
    GlobalData data;
    struct Case {
        const char* field;
        long long actual;
        long long expected;
    };
    // Flags, ids and the enum widen to long long, so one loop can compare them and name the field
    // that fails. Strings and pointers do not fit the table and are checked one by one below it.
    const Case cases[] = {
        {"DirectStageId", data.getDirectStageId(), -1},
        {"CrtSelectServer", data.getCrtSelectServer(), -1},
        {"DefaultServer", data.getDefaultServer(), -1},
        {"SelectProfile", data.getSelectProfile(), 10000},
        {"ShouldShowAnim", data.getShouldShowAnim(), 1},
        {"AppCleanStart", data.getAppCleanStart(), 1},
        {"CurGameMode", data.getCurGameMode(), ks::MatchMode::MODE_NORMAL},
        {"ChampionFormation.IsLoaded", data.getChampionFormation().IsLoaded, 0},
        {"ChampionFormation.CurrentFormationId", data.getChampionFormation().CurrentFormationId,
         -1},
        {"Config.CurrentUpdatePackId", data.getConfig().CurrentUpdatePackId, -1},
        {"AccountSystem.ActiveLoginInfo.UserId", data.getAccountSystem().ActiveLoginInfo.UserId,
         -1},
        {"IsInGuild", data.getIsInGuild(), 0},
        {"TimeScale", data.getTimeScale(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
    EXPECT_EQ(data.getPackageSpecial().Language, "CN");
    EXPECT_EQ(data.getCurrentClub0(), nullptr);
    EXPECT_EQ(data.getCurrentClub1(), nullptr);
    EXPECT_EQ(data.getGuildMemberSelf(), nullptr);
    EXPECT_TRUE(data.getServerUDID().empty());
    EXPECT_EQ(data.getVersion(), "1.0.6");
}

// A user base is taken when it is the stored user's, or the first real user
// after a stored Id of 0; the server clock moves only with a server time.
TEST(GlobalDataTest, SetUserbaseTakesOnlyTheStoredUserAndSetsTheClock) {
    struct Case {
        int32_t stored;    // 0: nothing stored before
        int32_t incoming;  // Id of the new base
        int32_t serverTime;
        bool taken;
        int expectedClock;  // -1: the device clock
    };
    // In row {7, 8, 9000} the base of user 8 is refused, so the clock still runs from 5000 and
    // reads 5010. In row {7, 7, 0} the base is taken, but its time of 0 leaves the clock at 5010
    // too. An Id of -3 is refused like 0.
    constexpr double kWall = 1700000000.0;
    // A first base (when stored != 0) sets the clock to 5000, then 10 s pass.
    const Case cases[] = {
        {0, 0, 9000, false, -1},  {0, 7, 9000, true, 9000}, {7, 8, 9000, false, 5010},
        {7, 7, 9000, true, 9000}, {7, 7, 0, true, 5010},    {0, -3, 9000, false, -1},
    };
    for (const Case& c : cases) {
        engine::ManualClock clock(kWall, 100.0);
        // Locals are destroyed in reverse order, so the store goes first, then the installation,
        // then the clock it points to. Keep this order of declarations.
        engine::ScopedClock installed(&clock);
        GlobalData data;
        if (c.stored != 0) data.setUserbase(userBase(c.stored, 5000, "before"));
        clock.advance(10);
        data.setUserbase(userBase(c.incoming, c.serverTime, "after"));
        std::string row = std::to_string(c.stored) + "," + std::to_string(c.incoming) + "," +
                          std::to_string(c.serverTime);
        EXPECT_EQ(data.getUserbase().Name == "after", c.taken) << row;
        // Without a server time the store falls back to the device clock, which advance(10) has
        // also moved, hence kWall + 10.
        int expected = c.expectedClock < 0 ? static_cast<int>(kWall + 10) : c.expectedClock;
        EXPECT_EQ(data.getCurServerTime(), expected) << row;
    }
}

TEST(GlobalDataTest, ServerClockIgnoresChangesOfTheDeviceClock) {
    engine::ManualClock clock(1700000000.0, 50.0);
    engine::ScopedClock installed(&clock);
    GlobalData data;
    data.setUserbase(userBase(7, 9000));
    clock.setWallSeconds(1700000000.0 + 3600);  // the user moves the device clock
    EXPECT_EQ(data.getCurServerTime(), 9000);
    // 9000 + 65.5 gives 9065.5, and the getter returns whole seconds with the fraction dropped.
    clock.advance(65.5);
    EXPECT_EQ(data.getCurServerTime(), 9065);
}

// The self member is looked up by the stored user's Id, so a user base has to be stored for a
// match to be possible. Its server time of 0 plays no part.
TEST(GlobalDataTest, GuildSelfMemberFollowsTheStoredMemberList) {
    GlobalData data;
    data.setUserbase(userBase(7, 0));
    ks::structGuildDetail guild;
    guild.GuildMembers = {member(3, "three"), member(4, "four")};
    data.setMyGuild(guild);
    EXPECT_EQ(data.getGuildMemberSelf(), nullptr) << "a guild without the user";

    guild.GuildMembers.push_back(member(7, "me"));
    data.setMyGuild(guild);
    ASSERT_NE(data.getGuildMemberSelf(), nullptr);
    EXPECT_EQ(data.getGuildMemberSelf()->GuildUserBase.Name, "me");

    // Callers edit the list in place; growing it moves every element.
    std::vector<ks::structGuildMember>& members = data.getMyGuild().GuildMembers;
    // Dropping spare capacity makes it near certain that the inserts reallocate. A pointer
    // remembered from setMyGuild would then dangle, so the getter has to search the current list.
    members.shrink_to_fit();
    for (int i = 0; i < 16; ++i) members.insert(members.begin(), member(100 + i, "other"));
    ks::structGuildMember* self = data.getGuildMemberSelf();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GuildUserBase.Name, "me");
    // The user was at index 2 of three members, and 16 inserts at the front move it to 18.
    // Comparing addresses proves that the getter returns the element in the list and not a copy.
    EXPECT_EQ(self, &members[18]);

    // The last element is the user, so removing it must turn the result back into null without
    // another setMyGuild.
    members.pop_back();
    EXPECT_EQ(data.getGuildMemberSelf(), nullptr);
}

TEST(GlobalDataTest, SetChampionFormationCopiesAllThreeMembers) {
    GlobalData data;
    ferv::ChampionFormation cup;
    cup.IsLoaded = true;
    cup.CurrentFormationId = 42;
    cup.FormationList[42].FormationId = 42;
    cup.FormationList[42].Captain = 9;
    data.setChampionFormation(cup);
    cup.FormationList.clear();  // the store holds its own copy
    const ferv::ChampionFormation& stored = data.getChampionFormation();
    EXPECT_TRUE(stored.IsLoaded);
    EXPECT_EQ(stored.CurrentFormationId, 42);
    // This has to be an ASSERT, because at(42) on the next line throws when the key is absent.
    ASSERT_EQ(stored.FormationList.count(42), 1u);
    EXPECT_EQ(stored.FormationList.at(42).Captain, 9);
}

// The count has no storage of its own: the getter sees a Joker written through the user base, and
// the setter writes to that same field.
TEST(GlobalDataTest, GeneralFragmentsAreTheJokerCount) {
    GlobalData data;
    data.getUserbase().Joker = 12;
    EXPECT_EQ(data.getGeneralFragNum(), 12);
    data.setGeneralFragNum(30);
    EXPECT_EQ(data.getUserbase().Joker, 30);
}

TEST(GlobalDataTest, SkillColoursByLevel) {
    const int expected[5][3] = {
        {255, 255, 255}, {116, 255, 129}, {116, 195, 255}, {234, 116, 255}, {255, 250, 116}};
    // The expected table has five rows, so a larger kSkillColorLevels needs matching rows there
    // first, or the loop reads past its end.
    for (int level = 0; level < ferv::kSkillColorLevels; ++level)
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(ferv::SkillColor[level][part], expected[level][part])
                << "level " << level << " part " << part;
}

// The accessor pairs occupy the virtual slots in the order of the rows; row
// 46 has only its getter. A pointer to a virtual member holds its slot's
// byte offset plus one (the Itanium C++ ABI of GCC and Clang).
template <class F>
std::ptrdiff_t slotOf(F member) {
    struct Raw {
        std::uintptr_t ptr;
        std::ptrdiff_t adjust;
    } raw;
    static_assert(sizeof(member) == sizeof(raw), "Itanium member pointer");
    // The language has no cast from a member pointer to an integer, so its bytes are copied into a
    // struct of the same layout, whose size the assertion above has checked.
    std::memcpy(&raw, &member, sizeof raw);
    EXPECT_EQ(raw.ptr % sizeof(void*), 1u) << "not a virtual member";
    // With 8-byte pointers, slot 2 lies at byte offset 16 and is stored as 17, and (17 - 1) / 8
    // gives 2 again.
    return static_cast<std::ptrdiff_t>((raw.ptr - 1) / sizeof(void*));
}

// Counting rows from 1, the getter of row n sits at slot 2n - 2 up to row 46, which gives 90. The
// missing setter moves later getters down by one, to 2n - 3: row 47 is at 91 and row 104 at 205.
// Adding, removing or reordering virtual accessors shifts the slots after that point and fails
// here.
TEST(GlobalDataTest, AccessorSlotsFollowTheRows) {
    struct Case {
        const char* accessor;
        std::ptrdiff_t slot;
        std::ptrdiff_t expected;
    };
    const Case cases[] = {
        {"getUserbase", slotOf(&GlobalData::getUserbase), 0},
        {"setUserbase", slotOf(&GlobalData::setUserbase), 1},
        {"getOldUserbase", slotOf(&GlobalData::getOldUserbase), 2},
        {"setChampionFormation", slotOf(&GlobalData::setChampionFormation), 15},
        {"getCurrentClub0", slotOf(&GlobalData::getCurrentClub0), 52},
        {"setMyGuild", slotOf(&GlobalData::setMyGuild), 89},
        {"getGuildMemberSelf", slotOf(&GlobalData::getGuildMemberSelf), 90},
        {"getIsInGuild", slotOf(&GlobalData::getIsInGuild), 91},
        {"setIsInGuild", slotOf(&GlobalData::setIsInGuild), 92},
        {"getDefaultAccountToken", slotOf(&GlobalData::getDefaultAccountToken), 161},
        {"getServerUDID", slotOf(&GlobalData::getServerUDID), 205},
        {"setServerUDID", slotOf(&GlobalData::setServerUDID), 206},
    };
    for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.accessor;
}

}  // namespace
