// The play-through that ./dev.sh run makes, in-process: the default world
// and its seeds against the loopback servers, compared line by line with
// the expected road kept beside this file; the area worlds; a refused login;
// a refusal that changes the client state; a used-up script; worlds and
// expected roads that cannot be read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "platform/DeviceServices.h"
#include "quorvel/scene/Director.h"
#include "screens/account/UpdatePackage.h"
#include "support/BusyMachine.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using kickvale::HeadlessRunner;

constexpr const char* kWorldFolder = KV_SOURCE_DIR "/tools/world/";
constexpr const char* kDefaultWorld = KV_SOURCE_DIR "/tools/world/first-match.json";
// "   12.350 " in front of every timed line.
constexpr size_t kTimeWidth = 9;

// The screen, call, socket and state lines of a run, times dropped: screens,
// calls and the state checks of refusals in their order; the visit-log calls of their own queue and the chat
// socket's frames, each in theirs; the
// heartbeat and picture downloads, which come when they are due, as a set:
// how often one picture is fetched follows how many faces show it, which the
// seed decides.
struct Road {
    std::vector<std::string> ordered;
    std::vector<std::string> visits;
    std::vector<std::string> sockets;
    std::set<std::string> unordered;
};

std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

bool timed(const std::string& line, const char* kind) {
    return line.size() > kTimeWidth &&
           line.compare(kTimeWidth, std::string(kind).size(), kind) == 0;
}

bool asSet(const std::string& line) {
    return line.rfind("call 1500 ", 0) == 0 || line.find(" server=download") != std::string::npos;
}

Road roadOf(const std::vector<std::string>& lines) {
    Road road;
    for (const std::string& line : lines) {
        if (!timed(line, "screen ") && !timed(line, "call ") && !timed(line, "socket ") &&
            !timed(line, "state "))
            continue;
        const std::string bare = line.substr(kTimeWidth);
        if (bare.rfind("socket ", 0) == 0)
            road.sockets.push_back(bare);
        else if (asSet(bare))
            road.unordered.insert(bare);
        else if (bare.rfind("call 80000 ", 0) == 0)
            road.visits.push_back(bare);
        else
            road.ordered.push_back(bare);
    }
    return road;
}

// The expected file kept beside a world: one line per screen, call, socket
// frame or state check; "#" starts a comment. A missing or empty file, or a
// line of another kind (which the comparison would pass over), fails with
// the file and line.
bool readExpectedRoad(const std::string& path, Road* road, std::string* error) {
    const std::string text = testsupport::readText(path);
    if (text.empty()) {
        *error = "no expected road " + path;
        return false;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::string stamped = std::string(kTimeWidth, ' ') + line;
        if (!timed(stamped, "screen ") && !timed(stamped, "call ") && !timed(stamped, "socket ") &&
            !timed(stamped, "state ")) {
            *error = path + ":" + std::to_string(number) +
                     ": not a screen, call, socket or state line: " + line;
            return false;
        }
        lines.push_back(stamped);
    }
    *road = roadOf(lines);
    return true;
}

Road expectedRoad(const std::string& worldName = "first-match") {
    Road road;
    std::string error;
    EXPECT_TRUE(readExpectedRoad(kWorldFolder + worldName + ".expected", &road, &error)) << error;
    return road;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(ExpectedRoadTest, AMissingOrMalformedListFailsNamingItsFileAndLine) {
    testsupport::TempDir folder;
    struct Case {
        const char* what;
        const char* text;  // null: no file
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no file", nullptr, "no expected road " + folder / "road.expected"},
        {"an empty file", "", "no expected road " + folder / "road.expected"},
        {"a misspelt kind", "# header\nscreen MenuIntro push depth=1\nscren MenuMain replace\n",
         folder / "road.expected" +
             ":3: not a screen, call, socket or state line: scren MenuMain replace"},
        {"a line with its time left in", "   12.350 screen MenuMain replace depth=1\n",
         folder / "road.expected" +
             ":1: not a screen, call, socket or state line:    12.350 screen MenuMain replace "
             "depth=1"},
    };
    for (const Case& c : cases) {
        std::remove((folder / "road.expected").c_str());
        if (c.text != nullptr) folder.write("road.expected", std::string(c.text));
        Road road;
        std::string error;
        EXPECT_FALSE(readExpectedRoad(folder / "road.expected", &road, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    folder.write("road.expected", std::string("# header\nscreen MenuIntro push depth=1\n"
                                              "state unchanged after refused 200\n"
                                              "socket open\n"));
    Road road;
    std::string error;
    ASSERT_TRUE(readExpectedRoad(folder / "road.expected", &road, &error)) << error;
    EXPECT_EQ(road.ordered, (std::vector<std::string>{"screen MenuIntro push depth=1",
                                                      "state unchanged after refused 200"}));
    EXPECT_EQ(road.sockets, std::vector<std::string>{"socket open"});
}

class PlayThroughTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        QuorvelLib::Director::setNotificationScene(nullptr);
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
        DeviceServices::setHostBackend(nullptr);
    }

    int play(const std::string& world, uint32_t seed = 1, double limit = 600.0,
             const std::string& resourceFolder = KV_SOURCE_DIR) {
        kickvale::RunnerOptions options;
        options.resources = resourceFolder;
        options.world = world;
        options.seed = seed;
        options.limitSeconds = limit;
        options.trace = resources / "trace.txt";
        HeadlessRunner runner(options, resources.path() + "run",
                              [&](const std::string& line) { lines.push_back(line); });
        runner.setReplyHookForTesting(replyHook);
        return runner.run();
    }
    // The default world with one piece of its text replaced.
    std::string worldWith(const std::string& from, const std::string& to) {
        std::string text = testsupport::readText(kDefaultWorld);
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return resources.write("world.json", text);
    }
    void expectTheRoad(const std::string& worldName = "first-match") {
        const Road expected = expectedRoad(worldName);
        const Road actual = roadOf(lines);
        EXPECT_EQ(joined(actual.ordered), joined(expected.ordered)) << joined(lines);
        EXPECT_EQ(joined(actual.visits), joined(expected.visits));
        EXPECT_EQ(joined(actual.sockets), joined(expected.sockets));
        EXPECT_EQ(actual.unordered, expected.unordered);
    }

    // The lines of a run, times dropped, that start with prefix.
    std::vector<std::string> linesStarting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (timed(line, prefix.c_str())) found.push_back(line.substr(kTimeWidth));
        return found;
    }

    std::vector<std::string> lines;
    HeadlessRunner::ReplyHook replyHook;
};

TEST_F(PlayThroughTest, DefaultWorldPlaysTheFirstMatchAndComesHome) {
    ASSERT_EQ(play(kDefaultWorld, 1), HeadlessRunner::kReachedGoal) << joined(lines);
    expectTheRoad();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "kickvale-client: MenuMain reached after ScnAmazingBattle, ok");
    EXPECT_EQ(lines[lines.size() - 2].rfind("summary: calls ", 0), 0u);
    EXPECT_NE(lines[lines.size() - 2].find("score 2-1"), std::string::npos);
    // The trace file holds the same lines; no secret reaches either.
    const std::string trace = testsupport::readText(resources / "trace.txt");
    EXPECT_EQ(trace, joined(lines));
    for (const char* secret : {"stored-game-token", "own-account-token", "new-game-token"})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

// One world per game area, each with its own road and one refusal on it,
// with two seeds.
struct AreaWorld {
    const char* name;
    uint32_t seed;
    const char* goal;
};

// Every world and its goal; the default world runs in tests of its own.
const AreaWorld kWorlds[] = {
    {"first-match", 1, "MenuMain reached after ScnAmazingBattle"},
    {"ladder", 1, "MenuLadder reached after ScnAmazingBattle"},
    {"shop", 1, "MenuFragResult reached after MenuShopPlayerPack"},
    {"chat", 1, "MenuChat reached"},
    {"campaign", 1, "MenuStage reached after ScnAmazingBattle"},
    {"guild", 1, "MenuUnion reached after MenuUnionMembers"},
    {"cup", 1, "MenuChampionshipFlow reached after ScnAmazingBattle"},
};

// The area worlds, each at seeds 1 and 2.
std::vector<AreaWorld> areaWorldsAtTwoSeeds() {
    std::vector<AreaWorld> rows;
    for (const AreaWorld& world : kWorlds) {
        if (std::string(world.name) == "first-match") continue;
        for (uint32_t seed : {1u, 2u}) rows.push_back(AreaWorld{world.name, seed, world.goal});
    }
    return rows;
}

std::string worldName(const AreaWorld& world) {
    std::string name = world.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class AreaWorldTest : public PlayThroughTest, public ::testing::WithParamInterface<AreaWorld> {
protected:
    void takesItsRoad() {
        const AreaWorld& world = GetParam();
        ASSERT_EQ(play(kWorldFolder + std::string(world.name) + ".json", world.seed),
                  HeadlessRunner::kReachedGoal)
            << joined(lines);
        expectTheRoad(world.name);
        EXPECT_EQ(lines.back(), "kickvale-client: " + std::string(world.goal) + ", ok");
    }
};

TEST_P(AreaWorldTest, TakesItsRoadToItsGoal) { takesItsRoad(); }

INSTANTIATE_TEST_SUITE_P(Worlds, AreaWorldTest, ::testing::ValuesIn(areaWorldsAtTwoSeeds()),
                         [](const ::testing::TestParamInfo<AreaWorld>& param) {
                             return worldName(param.param) + "_seed" +
                                    std::to_string(param.param.seed);
                         });

// The same road while the machine is made busy for the whole run: spinning
// threads, a few per core, beside the runner and the loopback servers. The
// busy runs of one test run take turns (a lock on a file all of them open),
// so a parallel run makes the machine busy once, not once per world.
class BusyWorldTest : public AreaWorldTest {};

TEST_P(BusyWorldTest, TakesTheSameRoadOnABusyMachine) {
    const int lock = ::open(KV_SOURCE_DIR "/tools/world/README.md", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    {
        testsupport::BusyMachine busy(2);
        takesItsRoad();
    }
    ::close(lock);
}

INSTANTIATE_TEST_SUITE_P(Worlds, BusyWorldTest, ::testing::ValuesIn(kWorlds),
                         [](const ::testing::TestParamInfo<AreaWorld>& param) {
                             return worldName(param.param);
                         });

// A client that took the refused reply's empty payload: the check names
// what it changed, on the same road.
TEST_F(PlayThroughTest, ARefusalThatChangesTheStateIsReported) {
    replyHook = [](int service, int result) {
        if (service != 200 || result != 1) return;
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->getUserbase().SoftMoney = 0;
        data->getBag().clear();
        data->getBag()[1].Id = 1;
    };
    ASSERT_EQ(play(kWorldFolder + std::string("ladder.json")), HeadlessRunner::kReachedGoal)
        << joined(lines);
    EXPECT_EQ(linesStarting("state "),
              std::vector<std::string>{"state changed after refused 200: Userbase, Bag"})
        << joined(lines);
}

// The cup world scripts one refused sign-up (700) and has no answer of its
// own: the sign-up after it gets the server's default reply, said once, and
// the run goes on.
TEST_F(PlayThroughTest, AUsedUpScriptGivesTheDefaultReplyAndAWarning) {
    ASSERT_EQ(play(kWorldFolder + std::string("cup.json")), HeadlessRunner::kReachedGoal)
        << joined(lines);
    const std::string warning =
        "warning: the world has no reply for service 700 past its 1 scripted; it got the "
        "default reply (result 0)";
    EXPECT_EQ(linesStarting("warning: the world has no reply for service 700"),
              std::vector<std::string>{warning});
    const std::vector<std::string> signUps = linesStarting("call 700 ");
    EXPECT_EQ(signUps.size(), 2u);
    // Said after the second sign-up went out.
    size_t calls = 0;
    for (const std::string& line : lines) {
        if (timed(line, "call 700 ")) ++calls;
        if (timed(line, "warning: ") && line.substr(kTimeWidth) == warning) {
            EXPECT_EQ(calls, 2u);
        }
    }
}

TEST_F(PlayThroughTest, AnotherSeedTakesTheSameRoad) {
    ASSERT_EQ(play(kDefaultWorld, 2), HeadlessRunner::kReachedGoal) << joined(lines);
    expectTheRoad();
}

TEST_F(PlayThroughTest, ASignedHotFixRunsItsScriptOnTheWay) {
    const std::string world =
        worldWith("\"replies\": []", "\"replies\": [], \"hotFix\": {\"script\": \"fixed = 1\"}");
    ASSERT_EQ(play(world), HeadlessRunner::kReachedGoal) << joined(lines);
    const Road expected = expectedRoad();
    const Road actual = roadOf(lines);
    EXPECT_EQ(joined(actual.ordered), joined(expected.ordered)) << joined(lines);
    EXPECT_EQ(joined(actual.visits), joined(expected.visits));
    std::set<std::string> withPackage = expected.unordered;
    withPackage.insert("call download /hfp.zip server=download queue=3");
    EXPECT_EQ(actual.unordered, withPackage);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return timed(l, "hot-fix script run "); }),
              1);
}

// The pack's install runs on the worker: a slow disk holds virtual time, so
// the intro neither stalls nor loses its pack to a run already given up.
TEST_F(PlayThroughTest, AHotFixThatInstallsSlowlyIsWaitedFor) {
    ferv::UpdatePackage::setCheckedHookForTesting([](const std::string&) {
        // Longer in real time than the whole run's frames take without waiting.
        std::this_thread::sleep_for(std::chrono::seconds(2));
    });
    const std::string world =
        worldWith("\"replies\": []", "\"replies\": [], \"hotFix\": {\"script\": \"fixed = 1\"}");
    const int result = play(world);
    ferv::UpdatePackage::setCheckedHookForTesting(nullptr);
    ASSERT_EQ(result, HeadlessRunner::kReachedGoal) << joined(lines);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return timed(l, "hot-fix script run "); }),
              1);
}

TEST_F(PlayThroughTest, ARefusedLoginStopsOnItsDialog) {
    const std::string world =
        worldWith("\"replies\": []", "\"replies\": [{\"service\": 3002, \"result\": -5}]");
    ASSERT_EQ(play(world), HeadlessRunner::kStopped) << joined(lines);
    const Road road = roadOf(lines);
    ASSERT_FALSE(road.ordered.empty());
    EXPECT_NE(
        std::find(road.ordered.begin(), road.ordered.end(), "screen ConfirmDialog push depth=2"),
        road.ordered.end())
        << joined(lines);
    EXPECT_EQ(
        std::count_if(road.ordered.begin(), road.ordered.end(),
                      [](const std::string& l) { return l.rfind("screen ScnPreview", 0) == 0; }),
        0);
    // The stored login is refused (-5): checked when the run ends.
    EXPECT_EQ(road.ordered.back(), "state unchanged after refused 3002") << joined(lines);
    EXPECT_EQ(lines.back().rfind("kickvale-client: stopped: stuck: ConfirmDialog held 240 s; "
                                 "last call: ",
                                 0),
              0u)
        << lines.back();
}

TEST_F(PlayThroughTest, ATapOnACallbackNoControlCarriesStopsThere) {
    const std::string world = worldWith("\"callback\": \"onNext\"", "\"callback\": \"onHome\"");
    ASSERT_EQ(play(world), HeadlessRunner::kStopped) << joined(lines);
    const Road road = roadOf(lines);
    ASSERT_FALSE(road.ordered.empty());
    EXPECT_EQ(road.ordered.back().rfind("screen ScnGameEnd ", 0), 0u) << joined(lines);
    EXPECT_EQ(lines.back(),
              "kickvale-client: stopped: the tap on \"onHome\" of ScnGameEnd missed: no such "
              "control is shown");
    EXPECT_EQ(testsupport::readText(resources / "trace.txt"), joined(lines));
}

TEST_F(PlayThroughTest, TheLimitStopsTheRunWhereItStands) {
    ASSERT_EQ(play(kDefaultWorld, 1, 5.0), HeadlessRunner::kStopped) << joined(lines);
    EXPECT_EQ(lines.back(),
              "kickvale-client: stopped: the limit of 5 s passed on MenuGameIntro; last call: "
              "80000 userVisitLog server=login queue=2 step=370");
}

TEST_F(PlayThroughTest, AResourceFolderWithoutScreenSetupFailsTheStart) {
    EXPECT_EQ(play(kDefaultWorld, 1, 600.0, resources.path() + "empty"), HeadlessRunner::kStopped);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "kickvale-client: start-up failed");
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 0u);
}

TEST_F(PlayThroughTest, AWorldThatCannotBeReadStartsNothing) {
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{", "[", "world: "},
        {"unknown field", "\"udid\"", "\"uddi\"", "world.uddi: unknown field"},
        {"misspelt record field", "\"SoftMoney\"", "\"SoftMony\"", "world.user: "},
        {"record field of the wrong type", "\"Level\": 1,", "\"Level\": \"one\",", "world.user: "},
        {"too many rounds", "\"rounds\": 6", "\"rounds\": 10", "world.match.recipe.rounds: "},
        {"a path out of the root", "\"res/datas/tacticsflow.dat\"", "\"../tacticsflow.dat\"",
         "world.files[0].path: "},
        {"an answer naming no record", "\"replies\": []",
         "\"replies\": [], \"answers\": [{\"service\": 1400, \"record\": \"nosuch.Response\"}]",
         "world.answers[0].record: "},
        {"an answer field of the wrong type", "\"replies\": []",
         "\"replies\": [], \"answers\": [{\"service\": 200, \"record\": "
         "\"calcMatch.Response\", \"value\": {\"Stars\": \"three\"}}]",
         "world.answers[0].value: "},
        {"a match into no match field", "\"replies\": []",
         "\"replies\": [], \"answers\": [{\"service\": 200, \"record\": "
         "\"calcMatch.Response\", \"with\": {\"Stars\": \"match\"}}]",
         "world.answers[0].with.Stars: "},
        {"a step both pressing and typing", "\"callback\": \"onPlay\"",
         "\"callback\": \"onPlay\", \"control\": \"box\"", "world.taps[0]: "},
        {"a goal without its screen", "\"replies\": []", "\"replies\": [], \"goal\": {}",
         "world.goal.screen: "},
        {"a refused step that is no press", "\"callback\": \"onPlay\"",
         "\"control\": \"box\", \"refused\": true", "world.taps[0].refused: "},
        {"a tap on a screen class the client does not have", "\"screen\": \"ScnGameEnd\"",
         "\"screen\": \"ScnGameEnds\"", "world.taps[1].screen: no screen class \"ScnGameEnds\""},
        {"a goal after a screen class the client does not have", "\"replies\": []",
         "\"replies\": [], \"goal\": {\"screen\": \"MenuMain\", \"after\": \"MenuNoSuch\"}",
         "world.goal.after: no screen class \"MenuNoSuch\""},
        {"lists nested past sixty-four levels", "\"replies\": []",
         "\"replies\": " + std::string(200000, '[') + std::string(200000, ']'),
         "world.replies" + repeated("[0]", 63) + ": nests deeper than 64"},
    };
    for (const Case& c : cases) {
        lines.clear();
        EXPECT_EQ(play(worldWith(c.from, c.to)), HeadlessRunner::kBadInput) << c.what;
        ASSERT_EQ(lines.size(), 1u) << c.what << "\n" << joined(lines);
        EXPECT_EQ(lines[0].rfind("kickvale-client: " + c.error, 0), 0u)
            << c.what << ": " << lines[0];
        EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 0u) << c.what;
    }
}

}  // namespace
