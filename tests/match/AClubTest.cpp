// The in-match club and its players: one player per card, places and lines
// in the current formation, the starting HP, the captain, and the skill
// lookups by key and by Lua filter.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "SharedStateFixture.h"
#include "match/AClub.h"
#include "match/ScriptContext.h"
#include "quorvel/script/ScriptEngine.h"

namespace {

namespace ks = kickvale::structs;
using namespace matchtest;

// Sets just the id and the name, so each test adds the levels, skills or HP it depends on.
ks::Player card(int32_t id) {
    ks::Player p;
    p.PlayerId = id;
    p.Name = "card " + std::to_string(id);
    return p;
}

// 18 cards with ids 101 to 118; formation 4 places 101 to 105 and names 103
// as captain, formation 9 is another one.
ks::Userteam eighteenCards() {
    ks::Userteam team;
    for (int32_t id = 101; id <= 118; ++id) team.Players[id] = card(id);
    ks::TeamFormation& formation = team.Formations[4];
    // Maps a position code to a card id. The last two entries are the edge cases: 30 holds -1 for
    // an empty place, and 31 names card 999, which is not in Players.
    formation.TeamPositions.position2players = {{120, 101}, {80, 102}, {10, 103}, {15, 104},
                                                {150, 105}, {30, -1},  {31, 999}};
    formation.Captain = 103;
    // Formation 9 has a captain but no places, which is enough for the lookup that switches to it.
    team.Formations[9].Captain = 104;
    team.CurrentFormationId = 4;
    return team;
}

class AClubTest : public SharedStateFixture {};

TEST_F(AClubTest, OnePlayerPerCardWithItsPlaceLineAndStartingHp) {
    ks::Userteam team = eighteenCards();
    ferv::AClub club(team);
    team.Players.clear();  // the club keeps its own copy

    ASSERT_EQ(club.getPlayers().size(), 18u);
    EXPECT_EQ(club.getTeamData().Players.size(), 18u);
    EXPECT_EQ(club.getPlayer(7), nullptr);
    EXPECT_EQ(club.getPlayer(999), nullptr) << "placed in the formation, but not a card";
    for (const auto& entry : club.getPlayers()) {
        EXPECT_EQ(entry.second->getInstantId(), entry.first);
        EXPECT_EQ(entry.second->getCurrentClub(), &club);
        EXPECT_EQ(entry.second->getPlayerData().PlayerId, entry.first);
        EXPECT_FLOAT_EQ(entry.second->getHP(), 4.0f) << "HP stays 4 until the match sets it";
    }

    // A place and a line are separate results: 104 stands at 15, yet its line is empty. Card 106
    // is in no place, so its position is -1.
    struct Case {
        int32_t id;
        int position;
        const char* line;
    } cases[] = {{101, 120, "AM"}, {102, 80, "M"},  {103, 10, "GK"},
                 {104, 15, ""},    {105, 150, "F"}, {106, -1, ""}};
    for (const Case& c : cases) {
        std::shared_ptr<ferv::APlayer> player = club.getPlayer(c.id);
        ASSERT_NE(player, nullptr) << c.id;
        EXPECT_EQ(player->getCurrentPosition(), c.position) << c.id;
        EXPECT_EQ(player->getPlayerLine(), c.line) << c.id;
    }

    // The record's starting HPs; a card it lacks starts at 0 and is added.
    std::map<int, double> initialHps = {{101, 7.5}, {105, 3}};
    // The map is filled in as well as read: it goes in with 2 entries and comes back with 18, one
    // per card. Card 110 is one of the 16 added at 0, replacing the 4 it held before the call.
    club.initHpsFromServer(initialHps);
    EXPECT_FLOAT_EQ(club.getPlayer(101)->getHP(), 7.5f);
    EXPECT_FLOAT_EQ(club.getPlayer(105)->getHP(), 3.0f);
    EXPECT_FLOAT_EQ(club.getPlayer(110)->getHP(), 0.0f);
    EXPECT_EQ(initialHps.size(), 18u);
    EXPECT_EQ(initialHps.at(110), 0.0);
    // The refresh must bring back the starting HP from the record, 7.5, and not keep the 1 set
    // here or fall back to the initial 4.
    club.getPlayer(101)->setHP(1);
    club.refreshPlayers();
    EXPECT_FLOAT_EQ(club.getPlayer(101)->getHP(), 7.5f);
}

TEST_F(AClubTest, TheFormationNamesTheCaptainAndTheLineCounts) {
    ferv::AClub club(eighteenCards());
    ASSERT_NE(club.getCaptain(), nullptr);
    EXPECT_EQ(club.getCaptain()->getInstantId(), 103);
    // The stored field is another thing, and nothing sets it.
    const ferv::AClubFields& fields = club;
    // The call goes through the base type, so it reads the stored field, while the club's own
    // getCaptain looks the captain up in the current formation. The two answers differ for the
    // same object.
    EXPECT_EQ(fields.getCaptain(), nullptr);
    // 30 is empty (-1); 31 names a card the club lacks but is filled.
    EXPECT_EQ(club.getDCount(), 1);
    // The attacking midfielder at 120 counts together with the midfielder at 80. The goalkeeper at
    // 10 and the card at 15, which has no line, add to none of the three counts.
    EXPECT_EQ(club.getMCount(), 2);
    EXPECT_EQ(club.getFCount(), 1);

    // In the last row formation 4 has captain 0, so a captain can be found only if the lookup
    // follows CurrentFormationId to formation 9 and its captain 104.
    struct Case {
        const char* name;
        int32_t currentFormation;
        int32_t captain;
        bool found;
    } cases[] = {{"a captain the club lacks", 4, 999, false},
                 {"no such formation", 12, 103, false},
                 {"the current formation's captain", 9, 0, true}};
    for (const Case& c : cases) {
        ks::Userteam team = eighteenCards();
        team.CurrentFormationId = c.currentFormation;
        team.Formations[4].Captain = c.captain;
        ferv::AClub other(team);
        EXPECT_EQ(other.getCaptain() != nullptr, c.found) << c.name;
    }
    // A club built without a team has no current formation, and the lookups that depend on one
    // must answer null or 0.
    ferv::AClub empty;
    EXPECT_EQ(empty.getCurrentFormation(), nullptr);
    EXPECT_EQ(empty.getCaptain(), nullptr);
    EXPECT_EQ(empty.getFCount(), 0);
}

TEST_F(AClubTest, LeadSkillAndActiveSkillByKeysComeFromTheCatalogue) {
    ks::Player p = card(1);
    ferv::APlayer plain(p);
    EXPECT_EQ(plain.getLeadSkillInfo(), nullptr);
    p.LeadSkills = {skill(kLuaPassive), skill(kFactorPassive)};
    // Compares addresses: the result points into the shared catalogue and is no copy, so it stays
    // usable after the temporary player is gone. With two known lead skills the first one is
    // returned.
    EXPECT_EQ(ferv::APlayer(p).getLeadSkillInfo(),
              &state()->getSkillSystem().PassiveSkills.at(kLuaPassive));
    p.LeadSkills = {skill(77)};
    EXPECT_EQ(ferv::APlayer(p).getLeadSkillInfo(), nullptr) << "unknown skills are skipped";

    p.ActiveSkills = {skill(77), skill(kPassShort), skill(kPassLong)};
    ferv::APlayer player(p);
    // The keys are split at the comma and a skill must hold all of them, in whatever order. Among
    // several matches the player's own order decides: "pass" fits both known skills and gives the
    // short one, listed first, while "pass,run" fits neither.
    struct Case {
        const char* keys;
        int16_t id;  // 0 for none
    } cases[] = {{"pass,long", kPassLong}, {"long,pass", kPassLong}, {"pass", kPassShort},
                 {"short", kPassShort},    {"pass,run", 0},          {"long", kPassLong}};
    for (const Case& c : cases) {
        const ks::ActiveSkillInfo* found = player.getActiveSkillByKeys(c.keys);
        EXPECT_EQ(found ? found->ID : 0, c.id) << c.keys;
    }
}

// WKEY(): the working active skill's KeyString, "" without one.
int workingSkillKeys(lua_State* L) {
    const ks::ActiveSkillInfo* skill = ferv::getWorkingActiveSkill();
    lua_pushstring(L, skill ? skill->KeyString.c_str() : "");
    return 1;
}

class ActiveSkillFilterTest : public AClubTest {
protected:
    void SetUp() override {
        AClubTest::SetUp();
        QuorvelLib::ScriptEngine* scripts = QuorvelLib::ScriptEngine::sharedScriptEngine();
        // Registers the function in every script state, because the tests do not choose the state
        // in which a filter runs.
        for (int i = 0; i < QuorvelLib::ScriptEngine::kStateCount; ++i)
            scripts->getScriptState(i)->registerFunction("WKEY", workingSkillKeys);
    }
    // For "long" this gives: result = string.find(WKEY(), 'long', 1, true) ~= nil. The 1 starts at
    // the first character and the true turns Lua patterns off. The key is pasted in unescaped, so
    // it must not contain a single quote.
    static std::string keyFilter(const char* key) {
        return std::string("result = string.find(WKEY(), '") + key + "', 1, true) ~= nil";
    }
    static int16_t idOf(const ks::ActiveSkillInfo* skill) { return skill ? skill->ID : 0; }
};

TEST_F(ActiveSkillFilterTest, OwnSkillsFirstThenTheCatalogueNormalOnes) {
    ks::Player p = card(1);
    p.ActiveSkills = {skill(77), skill(kPassShort), skill(kPassLong)};
    ks::Player shortOnly = card(2);
    shortOnly.ActiveSkills = {skill(kPassShort)};
    // The filter runs with each candidate as the working skill. Skill 77 is listed first but is
    // not in the catalogue, so even "result = true" picks the short pass. A chunk that raises an
    // error counts as not passing.
    struct Case {
        const char* name;
        ks::Player player;
        std::string filter;
        int16_t id;  // 0 for null
    } cases[] = {
        {"the first own skill that passes", p, "result = true", kPassShort},
        {"an own skill by its keys", p, keyFilter("long"), kPassLong},
        // 202 holds "long" too, but is not a normal skill.
        {"no own skill passes: a normal one of the catalogue", shortOnly, keyFilter("long"),
         kPassLong},
        {"nothing passes", p, "result = false", 0},
        {"a chunk that never sets result", p, "local x = 1", 0},
        {"a chunk that fails", p, "result = nil + 1", 0},
    };
    for (const Case& c : cases) {
        ferv::APlayer player(c.player);
        EXPECT_EQ(idOf(player.getActiveSkillByFilter(c.filter.c_str())), c.id) << c.name;
    }

    ferv::APlayer player(p);
    // An earlier run's true does not leak into a chunk that sets nothing.
    player.getActiveSkillByFilter("result = true");
    // Uses the same player as the call before, so a result left over in the script state would
    // show up here as a skill.
    EXPECT_EQ(player.getActiveSkillByFilter("local y = 2"), nullptr);
    // The last skill tried stays the working one: the catalogue's last normal
    // skill.
    ASSERT_NE(ferv::getWorkingActiveSkill(), nullptr);
    EXPECT_EQ(ferv::getWorkingActiveSkill()->ID, kPassShort);
}

TEST_F(ActiveSkillFilterTest, TheFallbackPickIsUniformOverTheSeededSource) {
    ferv::APlayer player(card(1));  // no own skills
    const std::string filter = keyFilter("pass");
    auto draw = [&](int count) {
        std::vector<int16_t> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(idOf(player.getActiveSkillByFilter(filter.c_str())));
        return ids;
    };
    // Seeding directly before each series makes both start from the same point of the random
    // source.
    engine::Random::seed(7);
    const std::vector<int16_t> first = draw(200);
    engine::Random::seed(7);
    EXPECT_EQ(draw(200), first) << "the same seed gives the same picks";
    std::map<int16_t, int> counts;
    for (int16_t id : first) ++counts[id];
    // This check has to come before the lookups below, since operator[] would insert a missing id
    // and change the size. An id of 0, for a call that found nothing, would also show up here as
    // an extra entry.
    EXPECT_EQ(counts.size(), 2u);
    // With two equally likely skills, 200 draws give about 100 each with a standard deviation near
    // 7, so 60 leaves a wide margin and still catches a lopsided pick.
    EXPECT_GT(counts[kPassLong], 60);
    EXPECT_GT(counts[kPassShort], 60);
    EXPECT_EQ(counts.count(kSpecialLong), 0u);
}

TEST_F(AClubTest, FixedPropertiesAreZeroUntilPrecomputedThenCarryTheSkills) {
    ks::Userteam team;
    ks::Player p = card(1);
    p.Level = 0;
    p.UpRate = 100;  // every ability 10000
    p.PassiveSkills = {skill(kFactorPassive, 1)};
    p.ActiveSkills = {skill(kPassLong)};
    team.Players[1] = p;
    team.Formations[0].FormationId = 1;
    team.Formations[0].TeamPositions.position2players = {{150, 1}};
    // The weight is reached through the formation's own id: FormationId 1 selects this default
    // formation, and place 150, where the card stands, gives Attack its extra 10 percent.
    state()->getFormationSystem().Id2DefaultFormations[1].Pos2Weights[150].AttackWeight = 10;
    ks::ActiveSkillInfo& passLong = state()->getSkillSystem().ActiveSkills[kPassLong];
    // The script works on the stat by name, and $v is replaced by the skill's value, which comes
    // to 1 in this test.
    passLong.IsLua = true;
    passLong.EffectScript = "Attack = Attack + $v";

    ferv::AClub club(team);
    // The reference stays valid because the club keeps the player alive, and the precomputation
    // below updates this same object.
    ferv::APlayer& player = *club.getPlayer(1);
    for (const char* stat : {"Attack", "Defence", "Control", "Keep", "HP", "Speed"})
        EXPECT_EQ(player.getFixedProperty(stat, "result = true"), 0.f) << stat;

    club.preCalcutePowers();
    // The filter decides only about the active skill: 10000 x 1.1 is 11000, x 1.2 is 13200, and
    // "result = true" adds the 1. The passive's share is in the value even with "result = false".
    struct Case {
        const char* stat;
        const char* filter;
        float value;
    } cases[] = {
        // 10000 x 110 / 100, x 1.2 by the passive, + 1 by the active skill
        {"Attack", "result = true", 13201.f}, {"Attack", "result = false", 13200.f},
        {"Control", "result = true", 6000.f}, {"Defence", "result = true", 10000.f},
        {"HP", "result = false", 4.f},        {"Speed", "result = true", 0.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(player.getFixedProperty(c.stat, c.filter), c.value)
            << c.stat << " with " << c.filter;
}

// WPID() and OPID(): the card ids of the working player and opponent, -1
// without one.
int workingPlayerId(lua_State* L) {
    // The -1 cannot be mistaken for a card, as the ids used here are positive.
    ferv::APlayer* player = ferv::getWorkingPlayer();
    lua_pushinteger(L, player ? player->getInstantId() : -1);
    return 1;
}
int workingOpponentId(lua_State* L) {
    ferv::APlayer* player = ferv::getWorkingOppoPlayer();
    lua_pushinteger(L, player ? player->getInstantId() : -1);
    return 1;
}

TEST_F(AClubTest, TheTacticChooserFillsTheSlotsAndPrefersTheCheaperTactic) {
    QuorvelLib::ScriptEngine* scripts = QuorvelLib::ScriptEngine::sharedScriptEngine();
    for (int i = 0; i < QuorvelLib::ScriptEngine::kStateCount; ++i) {
        scripts->getScriptState(i)->registerFunction("WPID", workingPlayerId);
        scripts->getScriptState(i)->registerFunction("OPID", workingOpponentId);
    }
    // Only attacker slot 2 and defender slot 1 get a filter and a sorter. The highest sorter
    // result wins, so WPID() prefers the largest id and -WPID() the smallest.
    auto tactic = [](double cost) {
        ks::TacticsInfo info;
        info.CostHp = cost;
        info.TriggerMax = 1;
        info.Filter2 = "result = true";
        info.Sorter2 = "result = WPID()";
        // The defender of slot 1 faces the attacker that slot 2 lends to slot 1.
        info.OFilter1 = "result = OPID() == 2";
        info.OSorter1 = "result = -WPID()";
        return info;
    };
    // At cost 1 this would be the cheapest tactic of all, so it would be chosen first if its
    // Filter0 did not rule it out.
    ks::TacticsInfo blocked = tactic(1);
    blocked.Filter0 = "result = false";
    state()->getTacticsSystem().Tacticses = {
        {"cheap", tactic(2)}, {"dear", tactic(3)}, {"blocked", blocked}};

    auto side = [](std::initializer_list<std::pair<int16_t, int32_t>> places) {
        ks::Userteam team;
        for (const auto& place : places) {
            team.Players[place.second] = card(place.second);
            team.Formations[0].TeamPositions.position2players[place.first] = place.second;
        }
        // Card 50 has the highest id on our side and would win Sorter2 if it were a candidate. It
        // has no place in the formation.
        team.Players[50] = card(50);  // on the bench
        return team;
    };
    ferv::AClub ours(side({{10, 1}, {80, 2}, {150, 3}}));
    ferv::AClub theirs(side({{10, 11}, {30, 12}, {140, 13}}));
    std::map<int, double> hps = {{1, 4}, {2, 4}, {3, 1}};  // 3 is too tired
    // Needed before the choice: without it card 3 would have 4 HP, enough for the cost of 2, and
    // would beat card 2 on the sorter. Card 50 is not in the map and so starts at 0.
    ours.initHpsFromServer(hps);

    std::vector<std::shared_ptr<ferv::APlayer>> attackers;
    std::vector<std::shared_ptr<ferv::APlayer>> defenders;
    std::string chosen;
    ASSERT_TRUE(ours.getTeamTactics(theirs, attackers, defenders, chosen));
    EXPECT_EQ(chosen, "cheap");
    ASSERT_EQ(attackers.size(), 3u);
    ASSERT_EQ(defenders.size(), 3u);
    // A slot nobody fills holds a null-player object and not a null pointer, so its methods can
    // still be called.
    EXPECT_TRUE(attackers[0]->getIsNullPlayer());
    EXPECT_EQ(attackers[1], ours.getPlayer(2));
    EXPECT_EQ(attackers[2], ours.getPlayer(2));
    EXPECT_EQ(defenders[1], theirs.getPlayer(11));
    EXPECT_TRUE(defenders[0]->getIsNullPlayer());
    EXPECT_TRUE(defenders[2]->getIsNullPlayer());
    // The fight value keeps what the sorter returned for the chosen card: 2 from WPID(), and -11
    // from -WPID(), which beats the -12 and -13 of the other two placed defenders.
    EXPECT_FLOAT_EQ(ours.getPlayer(2)->getFightValue(), 2.f);
    EXPECT_FLOAT_EQ(theirs.getPlayer(11)->getFightValue(), -11.f);

    // Each tactic may be chosen TriggerMax times.
    ASSERT_TRUE(ours.getTeamTactics(theirs, attackers, defenders, chosen));
    EXPECT_EQ(chosen, "dear");
    // Both playable tactics have now used their single trigger and the blocked one still fails its
    // Filter0, so no choice is left.
    EXPECT_FALSE(ours.getTeamTactics(theirs, attackers, defenders, chosen));
    EXPECT_EQ(chosen, "dear") << "nothing changes when no tactic can be played";
    EXPECT_EQ(ferv::getWorkingPlayer(), nullptr) << "the caller's context is put back";
}

}  // namespace
