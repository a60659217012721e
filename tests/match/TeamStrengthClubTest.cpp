// The squad strength builds an in-match club of the squad, so skill scripts
// ask the position's own player, placed in the club's formation, while its
// passive skills and the captain's lead skills run.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "SharedStateFixture.h"
#include "match/APlayer.h"
#include "quorvel/script/ScriptEngine.h"

namespace {

namespace ks = kickvale::structs;
using namespace matchtest;

std::vector<std::string> g_seen;

// SEEN(tag): records the working player's card id, line and the tag.
int seen(lua_State* L) {
    ferv::APlayer* player = ferv::getWorkingPlayer();
    const char* tag = lua_tostring(L, 1);
    g_seen.push_back(player ? std::to_string(player->getInstantId()) + player->getPlayerLine() +
                                  (tag ? tag : "")
                            : "none");
    return 0;
}

class TeamStrengthClubTest : public SharedStateFixture {
protected:
    void SetUp() override {
        SharedStateFixture::SetUp();
        QuorvelLib::ScriptEngine* scripts = QuorvelLib::ScriptEngine::sharedScriptEngine();
        for (int i = 0; i < QuorvelLib::ScriptEngine::kStateCount; ++i)
            scripts->getScriptState(i)->registerFunction("SEEN", seen);
        g_seen.clear();
        auto& skills = state()->getSkillSystem().PassiveSkills;
        skills[3] = passive(3, "SEEN(' lead')", {0}, true);
        skills[4] = passive(4, "SEEN(' own')", {0}, true);
        skills[5] = passive(5, "k:1", {25}, false, true);  // keep + 25
    }
    static ks::Player card(int32_t id, int8_t ks::Player::*fit) {
        ks::Player p;
        p.PlayerId = id;
        p.Level = 0;
        p.UpRate = 100;
        p.*fit = 1;
        p.PassiveSkills = {skill(4)};
        return p;
    }
};

TEST_F(TeamStrengthClubTest, EachPositionsPlayerIsWorkingWhileItsAndTheCaptainsSkillsRun) {
    ks::Userteam team;
    team.Players[5] = card(5, &ks::Player::LFR);
    team.Players[6] = card(6, &ks::Player::ST);
    team.Players[7] = card(7, &ks::Player::GK);
    team.Players[7].LeadSkills = {skill(3), skill(77), skill(5)};
    team.Players[8] = card(8, &ks::Player::MC);  // on the bench
    ks::TeamFormation formation;
    formation.TeamPositions.position2players = {{140, 5}, {150, 6}, {10, 7}};
    formation.Captain = 7;
    team.Formations[3] = formation;
    team.CurrentFormationId = 3;

    const int withCaptain = state()->getTeamStrength(team, formation);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"7GK own", "7GK lead", "5F own", "5F lead",
                                                "6F own", "6F lead"}));
    EXPECT_EQ(ferv::getWorkingPlayer(), nullptr);

    // The captain's keep bonus reaches the keeper: (10000 x 100 / 100 + 25) / 11
    // more than without a captain; the forwards' keep does not count.
    formation.Captain = -1;
    g_seen.clear();
    const int withoutCaptain = state()->getTeamStrength(team, formation);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"7GK own", "5F own", "6F own"}));
    EXPECT_EQ(withCaptain - withoutCaptain, 2);
}

}  // namespace
