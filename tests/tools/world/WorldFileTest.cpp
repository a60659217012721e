// The world file of the play-through: the recipe of the first match as the
// seed expands it, and the files and replies a world brings.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animationFlowSystem_types.h"
#include "getChampionshipMatchLog_types.h"
#include "getChampionshipStateTime_types.h"
#include "idl/records/Thriftserialize.h"
#include "support/TempDir.h"
#include "tools/world/WorldFile.h"
#include "tools/world/ZipPack.h"

namespace {

namespace ks = kickvale::structs;

// The path is joined from adjacent literals by the preprocessor, so KV_SOURCE_DIR must be defined
// as a quoted string.
constexpr const char* kDefaultWorld = KV_SOURCE_DIR "/tools/world/first-match.json";
constexpr const char* kLadderWorld = KV_SOURCE_DIR "/tools/world/ladder.json";

// For worlds that must parse. EXPECT is used because ASSERT cannot stand in a function that
// returns a value; after a failure the caller still gets w, and the message carries the parser's
// error.
world::WorldFile read(const std::string& text, uint32_t seed) {
    world::WorldFile w;
    std::string error;
    EXPECT_TRUE(world::parseWorld(text, seed, w, error)) << error;
    return w;
}

// Swaps the recipe in the text of the default world. The old one is taken to end at the first
// closing brace after its start, so the recipe in the file must stay flat, with no object inside
// it, and keep the spacing searched for here.
std::string withRecipe(const std::string& recipe) {
    std::string text = testsupport::readText(kDefaultWorld);
    const std::string from = "\"recipe\": {";
    const size_t at = text.find(from);
    const size_t end = text.find('}', at);
    text.replace(at, end + 1 - at, "\"recipe\": " + recipe);
    return text;
}

// Decodes one complete record and fails the test when the bytes do not form one. It serves for
// whole replies and for the blobs inside them.
template <class Record>
Record decoded(const std::string& bytes) {
    Record record;
    EXPECT_TRUE(Thriftserialize::deserializeFresh(
        &record, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size())));
    return record;
}

// The ladder world with one more answer in front of its own.
std::string withAnswer(const std::string& answer) {
    std::string text = testsupport::readText(kLadderWorld);
    const std::string from = "\"answers\": [";
    // The new answer goes first, so tests find it as answers[0]. The comma after it requires the
    // file's own list to hold at least one answer.
    text.replace(text.find(from), from.size(), from + answer + ",");
    return text;
}

// Collects the player ids of the team's current formation, leaving out whoever stands at position
// 10. The result is a set, so count() on it gives 0 or 1.
std::set<int32_t> outfield(const ks::Userteam& team) {
    std::set<int32_t> ids;
    for (const auto& [position, id] :
         team.Formations.at(team.CurrentFormationId).TeamPositions.position2players)
        if (position != 10) ids.insert(static_cast<int32_t>(id));
    return ids;
}

// Equal seeds must give equal matches and different seeds different ones, while both keep to the
// rounds, tactic and score that the recipe fixes.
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
        // Indexed by AttackClub: 0 is the world's own team, 1 its opponent.
        int wins[2] = {0, 0};
        int minute = 0;
        for (const ks::RoundRecord& r : m.RoundRecords) {
            EXPECT_EQ(r.TacticsID, "T1");
            const ks::Userteam& attacking = r.AttackClub == 0 ? w->team : w->opponent;
            const ks::Userteam& defending = r.AttackClub == 0 ? w->opponent : w->team;
            // The attacker must come from the side that attacks in this round and the defender
            // from the other; a swap of the two squads would fail here.
            EXPECT_EQ(outfield(attacking).count(r.AttackPlayer0), 1u);
            EXPECT_EQ(outfield(defending).count(r.DefendPlayer0), 1u);
            // Times rise strictly. As minute starts at 0, the first round must lie at 1 or later,
            // and no two rounds may share a time.
            EXPECT_GT(r.Time, minute);
            minute = r.Time;
            if (r.IsAttackWin) ++wins[r.AttackClub];
        }
        // The won attacks must add up to the score: 3 and 2 out of nine rounds, which leaves four
        // attacks without a goal.
        EXPECT_EQ(wins[0], 3);
        EXPECT_EQ(wins[1], 2);
        // No shoot-out unless the recipe asks for one.
        EXPECT_EQ(m.PenaltyScore0, 0);
        EXPECT_EQ(m.PenaltyScore1, 0);
    }
    // A drawn match, 1 to 1, with a shoot-out: its score is kept apart from the goals and taken
    // from the recipe as given.
    const world::WorldFile shootOut =
        read(withRecipe("{\"rounds\": 4, \"goals0\": 1, \"goals1\": 1, \"penalties0\": 4, "
                        "\"penalties1\": 3}"),
             1);
    EXPECT_EQ(shootOut.match.PenaltyScore0, 4);
    EXPECT_EQ(shootOut.match.PenaltyScore1, 3);
}

TEST(WorldFileTest, RecipesThatCannotBePlayedAreRefused) {
    // A goal needs a round of its own, so 2 and 2 goals do not fit into 3 rounds. The other rows
    // go just past a limit, 10 rounds and 100 penalties, or misspell a field, which must be
    // refused and not silently ignored.
    const struct {
        const char* recipe;
        const char* error;
    } cases[] = {
        {"{\"rounds\": 3, \"goals0\": 2, \"goals1\": 2}", "world.match.recipe: has more goals"},
        {"{\"rounds\": 10}", "world.match.recipe.rounds: must lie between 0 and 9"},
        {"{\"rounds\": 2, \"goal\": 1}", "world.match.recipe.goal: unknown field"},
        {"{\"rounds\": 2, \"penalties1\": 100}",
         "world.match.recipe.penalties1: must lie between 0 and 99"},
    };
    for (const auto& c : cases) {
        world::WorldFile w;
        std::string error;
        EXPECT_FALSE(world::parseWorld(withRecipe(c.recipe), 1, w, error)) << c.recipe;
        // rfind with position 0 tests for a prefix: the message must begin with the expected text
        // and may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(WorldFileTest, TheWorldBringsItsFilesTheMatchFilesAndItsReplies) {
    std::string text = testsupport::readText(kDefaultWorld);
    // 13 is the length of the text searched for, so exactly the empty list and its key are
    // replaced. The default world must keep that spelling.
    text.replace(text.find("\"replies\": []"), 13,
                 "\"replies\": [{\"service\": 3002, \"result\": -5, \"message\": \"no\"}]");
    const world::WorldFile w = read(text, 1);
    ASSERT_EQ(w.replies.size(), 1u);
    EXPECT_EQ(w.replies[0].serviceId, 3002);
    EXPECT_EQ(w.replies[0].result, -5);
    EXPECT_EQ(w.replies[0].message, "no");
    std::map<std::string, std::string> files;
    // Keyed by path, so the checks below do not depend on the order in which the world lists its
    // files; at() then throws for a file that is absent.
    for (const world::ResourceFile& f : w.files) files[f.path] = f.bytes;
    ks::CommandSeqSystem seqs;
    const std::string& flow = files.at("res/datas/tacticsflow.dat");
    ASSERT_TRUE(Thriftserialize::deserializeFresh(
        &seqs, reinterpret_cast<const uint8_t*>(flow.data()), static_cast<int>(flow.size())));
    // Compared as exact text, because this last entry decides whether the attack ends with the
    // goal effect or without it.
    EXPECT_EQ(seqs.Seqs.at("T1").back(),
              "if goal(2) then goalBall() showGoalEffect() else attackEnd() end");
    ks::GameResult match;
    const std::string& result = files.at(world::kResultFile);
    ASSERT_TRUE(Thriftserialize::deserializeFresh(
        &match, reinterpret_cast<const uint8_t*>(result.data()), static_cast<int>(result.size())));
    // The result file must hold the very match that the parsed world carries, not a second draw
    // from the recipe.
    EXPECT_EQ(match, w.match);
    ks::Userteam team;
    const std::string& team0 = files.at(world::kTeam0File);
    ASSERT_TRUE(Thriftserialize::deserializeFresh(
        &team, reinterpret_cast<const uint8_t*>(team0.data()), static_cast<int>(team0.size())));
    EXPECT_EQ(team.Name, "Tester FC");
    EXPECT_EQ(w.accounts.ActiveLoginInfo.UserId, 1001);
}

// A match log carries the squads and the match as blobs, each the record's
// own encoding; a phase answer changes from one call to the next.
TEST(WorldFileTest, AnswersPutWorldRecordsIntoBlobsAndComeInTurn) {
    // The inserted text holds two answers separated by a comma, so they become answers[0] and
    // answers[1]. "with" names a field by its path and the world record to encode into it;
    // "values" lists one reply for each turn.
    const world::WorldFile w =
        read(withAnswer(R"({"service": 504, "record": "getChampionshipMatchLog.Response",
            "value": {"ChampionshipMatchLog": {"Id": 7, "Score0": 1}},
            "with": {"ChampionshipMatchLog.UserTeam0": "team",
                     "ChampionshipMatchLog.UserTeam1": "opponent",
                     "ChampionshipMatchLog.Playback": "match"}},
            {"service": 501, "record": "getChampionshipStateTime.Response",
             "values": [{"CurrentState": 0}, {"CurrentState": 1, "EndTime": 9}]})"),
             1);
    // At least two, not exactly two, since the answers of the ladder file follow the inserted
    // ones.
    ASSERT_GE(w.answers.size(), 2u);
    // A single "value" makes an answer with one turn.
    ASSERT_EQ(w.answers[0].turns.size(), 1u);
    const auto log =
        decoded<kickvale::transport::getChampionshipMatchLog::Response>(w.answers[0].turns[0])
            .ChampionshipMatchLog;
    // Fields given in "value" stay as they are next to the blobs that "with" fills in the same
    // struct.
    EXPECT_EQ(log.Id, 7);
    EXPECT_EQ(log.Score0, 1);
    // This is the second decoding: the reply was decoded above, and its field holds another
    // encoded record. It must equal the team that the world itself uses.
    EXPECT_EQ(decoded<ks::Userteam>(log.UserTeam0), w.team);
    EXPECT_EQ(decoded<ks::Userteam>(log.UserTeam1), w.opponent);
    EXPECT_EQ(decoded<ks::GameResult>(log.Playback), w.match);
    ASSERT_EQ(w.answers[1].turns.size(), 2u);
    using Phase = kickvale::transport::getChampionshipStateTime::Response;
    // The numbers 0 and 1 in the world's text become the enum values of the record, in the order
    // in which the turns were written.
    EXPECT_EQ(decoded<Phase>(w.answers[1].turns[0]).CurrentState, ks::Chshp_State::CHSHPS_SIGNUP);
    const Phase second = decoded<Phase>(w.answers[1].turns[1]);
    EXPECT_EQ(second.CurrentState, ks::Chshp_State::CHSHPS_QUALIFIER);
    EXPECT_EQ(second.EndTime, 9);
}

// The default world with announcements in place of none.
std::string withAnnouncements(const std::string& list) {
    std::string text = testsupport::readText(kDefaultWorld);
    const std::string from = "\"udid\":";
    // The list is put in front of the "udid" key, and the key is written back after it, so the
    // object around them stays well formed.
    text.replace(text.find(from), from.size(), "\"announcements\": " + list + ", " + from);
    return text;
}

TEST(WorldFileTest, AnnouncementsCarryTheirRecordAndTheEntriesOfTheirPack) {
    const world::WorldFile w = read(withAnnouncements(R"([
        {"value": {"ID": 4, "CCBPath": "am4", "updateTime": 7, "Prio": 2},
         "pack": [{"path": "am.ccbi", "text": "{\"root\": {}}"}, {"path": "bg.png"}]},
        {"value": {"ID": 5, "CCBPath": "am5"}}])"),
                                    1);
    ASSERT_EQ(w.announcements.size(), 2u);
    EXPECT_EQ(w.announcements[0].record.ID, 4);
    EXPECT_EQ(w.announcements[0].record.CCBPath, "am4");
    EXPECT_EQ(w.announcements[0].record.updateTime, 7);
    EXPECT_EQ(w.announcements[0].record.Prio, 2);
    // Entries keep the order of the list, and one with a path but no text becomes an entry with
    // empty content.
    const std::vector<std::pair<std::string, std::string>> pack{{"am.ccbi", "{\"root\": {}}"},
                                                                {"bg.png", ""}};
    EXPECT_EQ(w.announcements[0].pack, pack);
    // Without a pack the device is taken to hold the pages already.
    EXPECT_TRUE(w.announcements[1].pack.empty());
    EXPECT_TRUE(w.announcements[1].record.PackageData.empty());

    // Most rows break one field and expect its full path, with list indexes. An empty pack is
    // refused although a left-out one is fine, and PackageData must not be given by hand together
    // with a pack, since the pack supplies it.
    const struct {
        const char* list;
        const char* error;
    } bad[] = {
        {R"({})", "world.announcements: must be a list"},
        {R"([{"pack": [{"path": "am.ccbi"}]}])", "world.announcements[0].value: is missing"},
        {R"([{"value": {"ID": 1}, "pack": []}])", "world.announcements[0].pack: must be a list"},
        {R"([{"value": {"ID": 1}, "pack": [{"text": "x"}]}])",
         "world.announcements[0].pack[0].path: is missing"},
        {R"([{"value": {"ID": 1}, "pack": [{"path": "a", "bytes": "x"}]}])",
         "world.announcements[0].pack[0].bytes"},
        {R"([{"value": {"ID": 1, "PackageData": "PK"}, "pack": [{"path": "a"}]}])",
         "world.announcements[0].value.PackageData: comes from \"pack\""},
        {R"([{"value": {"ID": "one"}}])", "world.announcements[0].value"},
    };
    for (const auto& c : bad) {
        world::WorldFile out;
        std::string error;
        EXPECT_FALSE(world::parseWorld(withAnnouncements(c.list), 1, out, error)) << c.list;
        // The expected text may stand anywhere in the message, because some rows give only the
        // path and leave the wording open.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(WorldFileTest, APackIsAZipOfItsEntriesAndAnUnwritableScratchGivesNone) {
    testsupport::TempDir folder;
    // The second argument is a scratch path: the zip is built there, handed back as bytes, and the
    // file must be gone afterwards.
    const std::string zip = world::zipBytes({{"am.ccbi", "{\"root\": {}}"}, {"pics/a.png", ""}},
                                            folder.path() + "p.zip");
    ASSERT_GE(zip.size(), 4u);
    // These four bytes open a zip that has at least one entry. The size is asserted first so that
    // a failed build stops the test here.
    EXPECT_EQ(zip.substr(0, 4), std::string("PK\x03\x04", 4));
    // A zip stores entry names uncompressed, so a plain search finds them, the one with a folder
    // included.
    EXPECT_NE(zip.find("am.ccbi"), std::string::npos);
    EXPECT_NE(zip.find("pics/a.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "p.zip"));
    // The folder of this scratch path does not exist, so nothing can be written; the caller gets
    // an empty string, not an exception.
    EXPECT_EQ(world::zipBytes({{"a", "b"}}, folder.path() + "missing/dir/p.zip"), "");
}

TEST(WorldFileTest, AnswersThatCannotBeWrittenNameTheirField) {
    // The rows cover a path to an unknown field, a path through Message, which has no fields of
    // its own, and a blob that "value" already sets. The others give "value" and "values"
    // together, an empty "values", and a bad second turn, which is named by its index.
    const struct {
        const char* answer;
        const char* error;
    } cases[] = {
        {R"({"service": 504, "record": "getChampionshipMatchLog.Response",
             "with": {"ChampionshipMatchLog.Nope": "team"}})",
         "world.answers[0].with.ChampionshipMatchLog.Nope: no field"},
        {R"({"service": 504, "record": "getChampionshipMatchLog.Response",
             "with": {"Message.UserTeam0": "team"}})",
         "world.answers[0].with.Message.UserTeam0: passes no struct field"},
        {R"({"service": 504, "record": "getChampionshipMatchLog.Response",
             "value": {"ChampionshipMatchLog": {"Playback": "x"}},
             "with": {"ChampionshipMatchLog.Playback": "match"}})",
         "world.answers[0].with.ChampionshipMatchLog.Playback: is also in"},
        {R"({"service": 501, "record": "getChampionshipStateTime.Response",
             "value": {}, "values": [{}]})",
         "world.answers[0].values: is also"},
        {R"({"service": 501, "record": "getChampionshipStateTime.Response", "values": []})",
         "world.answers[0].values: must be"},
        {R"({"service": 501, "record": "getChampionshipStateTime.Response",
             "values": [{}, {"EndTime": "soon"}]})",
         "world.answers[0].values[1]"},
    };
    for (const auto& c : cases) {
        world::WorldFile w;
        std::string error;
        // Parsing the world as a whole must fail because of a single bad answer.
        EXPECT_FALSE(world::parseWorld(withAnswer(c.answer), 1, w, error)) << c.answer;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The default world with its device id replaced by a value nested that deep.
std::string withNestedUdid(int lists, const std::string& inner = "1") {
    // Puts inner inside the given number of lists: 2 lists around the default give [[1]]. The
    // count leaves out the world's own object and any lists that inner brings along.
    std::string text = testsupport::readText(kDefaultWorld);
    const std::string from = "\"udid\": \"world-udid-1001\"";
    const size_t at = text.find(from);
    text.replace(at, from.size(),
                 "\"udid\": " + std::string(lists, '[') + inner + std::string(lists, ']'));
    return text;
}

// Builds the path of always taking the first element: 2 gives "[0][0]".
std::string listSteps(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "[0]";
    return out;
}

TEST(WorldFileTest, NestingPastSixtyFourIsRefusedWithThePathBeforeAnythingIsRead) {
    // Texts and errors are strings here, not literals, because they are put together from repeated
    // brackets and steps.
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The world's own object is the first level, the device id's list the second.
    const std::string tooDeep = ": nests deeper than 64 lists or objects";
    // Sixty-three lists inside the world's object make 64 levels and fail only later, for not
    // being a string. With 64 lists the innermost is level 65, reached from udid by 63 steps. In
    // the object row 62 lists fill levels 2 to 63, the object is 64 and its list "a" is 65. In the
    // last row the third element starts level 3, so 62 more steps reach 65.
    const std::vector<Case> cases = {
        {"sixty-four levels pass the check", withNestedUdid(63), "world.udid: must be a string"},
        {"sixty-five levels", withNestedUdid(64), "world.udid" + listSteps(63) + tooDeep},
        {"an object deep inside", withNestedUdid(62, "{\"a\": [{\"b\": [1]}]}"),
         "world.udid" + listSteps(62) + ".a" + tooDeep},
        {"four hundred kilobytes of lists", withNestedUdid(200000),
         "world.udid" + listSteps(63) + tooDeep},
        {"a later list of the same list",
         withNestedUdid(1, "1, 2, [[" + std::string(62, '[') + std::string(64, ']')),
         "world.udid[2]" + listSteps(62) + tooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world::WorldFile w;
        std::string error;
        EXPECT_FALSE(world::parseWorld(c.text, 1, w, error));
        // The whole message is compared, so a path that is one step too long or too short fails.
        // With 200000 lists it still has 63 steps, which shows that the check stops at the first
        // level beyond the limit.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
