// The world file of the play-through: the recipe of the first match as the
// seed expands it, and the files and replies a world brings.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "animationFlowSystem_types.h"
#include "idl/records/Thriftserialize.h"
#include "support/TempDir.h"
#include "tools/world/WorldFile.h"

namespace {

namespace ks = kickvale::structs;

constexpr const char* kDefaultWorld = KV_SOURCE_DIR "/tools/world/first-match.json";

world::WorldFile read(const std::string& text, uint32_t seed) {
    world::WorldFile w;
    std::string error;
    EXPECT_TRUE(world::parseWorld(text, seed, w, error)) << error;
    return w;
}

std::string withRecipe(const std::string& recipe) {
    std::string text = testsupport::readText(kDefaultWorld);
    const std::string from = "\"recipe\": {";
    const size_t at = text.find(from);
    const size_t end = text.find('}', at);
    text.replace(at, end + 1 - at, "\"recipe\": " + recipe);
    return text;
}

std::set<int32_t> outfield(const ks::Userteam& team) {
    std::set<int32_t> ids;
    for (const auto& [position, id] :
         team.Formations.at(team.CurrentFormationId).TeamPositions.position2players)
        if (position != 10) ids.insert(static_cast<int32_t>(id));
    return ids;
}

TEST(WorldFileTest, TheSeedDrawsTheDetailsOfTheRecipeNotItsOutcome) {
    const std::string text =
        withRecipe("{\"rounds\": 9, \"tactic\": \"T1\", \"goals0\": 3, \"goals1\": 2}");
    const world::WorldFile one = read(text, 1);
    const world::WorldFile again = read(text, 1);
    const world::WorldFile two = read(text, 2);
    EXPECT_EQ(one.match, again.match);
    EXPECT_NE(one.match, two.match);
    for (const world::WorldFile* w : {&one, &two}) {
        const ks::GameResult& m = w->match;
        ASSERT_EQ(m.RoundRecords.size(), 9u);
        EXPECT_EQ(m.Score0, 3);
        EXPECT_EQ(m.Score1, 2);
        int wins[2] = {0, 0};
        int minute = 0;
        for (const ks::RoundRecord& r : m.RoundRecords) {
            EXPECT_EQ(r.TacticsID, "T1");
            const ks::Userteam& attacking = r.AttackClub == 0 ? w->team : w->opponent;
            const ks::Userteam& defending = r.AttackClub == 0 ? w->opponent : w->team;
            EXPECT_EQ(outfield(attacking).count(r.AttackPlayer0), 1u);
            EXPECT_EQ(outfield(defending).count(r.DefendPlayer0), 1u);
            EXPECT_GT(r.Time, minute);
            minute = r.Time;
            if (r.IsAttackWin) ++wins[r.AttackClub];
        }
        EXPECT_EQ(wins[0], 3);
        EXPECT_EQ(wins[1], 2);
    }
}

TEST(WorldFileTest, RecipesThatCannotBePlayedAreRefused) {
    const struct {
        const char* recipe;
        const char* error;
    } cases[] = {
        {"{\"rounds\": 3, \"goals0\": 2, \"goals1\": 2}", "world.match.recipe: has more goals"},
        {"{\"rounds\": 10}", "world.match.recipe.rounds: must lie between 0 and 9"},
        {"{\"rounds\": 2, \"goal\": 1}", "world.match.recipe.goal: unknown field"},
    };
    for (const auto& c : cases) {
        world::WorldFile w;
        std::string error;
        EXPECT_FALSE(world::parseWorld(withRecipe(c.recipe), 1, w, error)) << c.recipe;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(WorldFileTest, TheWorldBringsItsFilesTheMatchFilesAndItsReplies) {
    std::string text = testsupport::readText(kDefaultWorld);
    text.replace(text.find("\"replies\": []"), 13,
                 "\"replies\": [{\"service\": 3002, \"result\": -5, \"message\": \"no\"}]");
    const world::WorldFile w = read(text, 1);
    ASSERT_EQ(w.replies.size(), 1u);
    EXPECT_EQ(w.replies[0].serviceId, 3002);
    EXPECT_EQ(w.replies[0].result, -5);
    EXPECT_EQ(w.replies[0].message, "no");
    std::map<std::string, std::string> files;
    for (const world::ResourceFile& f : w.files) files[f.path] = f.bytes;
    ks::CommandSeqSystem seqs;
    const std::string& flow = files.at("res/datas/tacticsflow.dat");
    ASSERT_TRUE(Thriftserialize::deserializeFresh(
        &seqs, reinterpret_cast<const uint8_t*>(flow.data()), static_cast<int>(flow.size())));
    EXPECT_EQ(seqs.Seqs.at("T1").back(), "attackEnd()");
    ks::GameResult match;
    const std::string& result = files.at(world::kResultFile);
    ASSERT_TRUE(Thriftserialize::deserializeFresh(
        &match, reinterpret_cast<const uint8_t*>(result.data()), static_cast<int>(result.size())));
    EXPECT_EQ(match, w.match);
    ks::Userteam team;
    const std::string& team0 = files.at(world::kTeam0File);
    ASSERT_TRUE(Thriftserialize::deserializeFresh(
        &team, reinterpret_cast<const uint8_t*>(team0.data()), static_cast<int>(team0.size())));
    EXPECT_EQ(team.Name, "Tester FC");
    EXPECT_EQ(w.accounts.ActiveLoginInfo.UserId, 1001);
}

}  // namespace
