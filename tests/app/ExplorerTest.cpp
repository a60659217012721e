// The seeded explorer of the headless runner on the explore world: clean
// runs over several seeds with the screens it never entered listed, the
// same lines for the same seed, and the stops when a screen leaks an input
// lock or leaves the loading hint shown after a reply.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "core/base/MenuCommon.h"
#include "core/base/NotificationScene.h"
#include "core/state/Server.h"
#include "platform/DeviceServices.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using kickvale::HeadlessRunner;

constexpr const char* kExploreWorld = KV_SOURCE_DIR "/tools/world/explore.json";

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Every screen class of the game: the classes below core/, screens/ and
// match/ that derive, at any depth, from a scene.
std::set<std::string> screenClasses() {
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))");
    std::map<std::string, std::string> baseOf;
    for (const char* folder : {"core", "screens", "match"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::string(KV_SOURCE_DIR "/") + folder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end;
                 ++it)
                baseOf[(*it)[1]] = (*it)[2];
        }
    }
    std::set<std::string> screens;
    for (const auto& [name, base] : baseOf) {
        std::string up = base;
        for (int depth = 0; depth < 16 && !up.empty(); ++depth) {
            if (up == "Scene" || up == "MenuCommon") {
                screens.insert(name);
                break;
            }
            auto next = baseOf.find(up);
            up = next == baseOf.end() ? std::string() : next->second;
        }
    }
    return screens;
}

class ExplorerTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        QuorvelLib::Director::setNotificationScene(nullptr);
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
        DeviceServices::setHostBackend(nullptr);
        // A run stopped half-way keeps the hosts of its servers, which are gone.
        ferv::Server* server = ferv::Server::sharedServer();
        server->setHostIp(ferv::Server::kNotInited);
        server->setLoginHostIp("");
        server->setInited(false);
        server->refreshUrls();
    }

    int explore(uint32_t seed, int steps) {
        lines.clear();
        kickvale::RunnerOptions options;
        options.resources = KV_SOURCE_DIR;
        options.world = kExploreWorld;
        options.seed = seed;
        options.exploreSteps = steps;
        HeadlessRunner runner(options, resources.path() + "run" + std::to_string(runs++),
                              [&](const std::string& line) {
                                  lines.push_back(line);
                                  if (line.find(" press ") != std::string::npos) pressed = true;
                              });
        runner.setHandledHookForTesting(handled);
        return runner.run();
    }

    std::string last() const { return lines.empty() ? std::string() : lines.back(); }

    std::vector<std::string> lines;
    HeadlessRunner::HandledHook handled;
    // Set once the explorer's first press is traced.
    bool pressed = false;
    int runs = 0;
};

// The client as processes of their own, as CI runs it, one per seed and
// all at once: every exploration starts from a fresh client state. The
// exit code and the lines of each, in the order of the seeds.
struct ClientRun {
    int code = -1;
    std::vector<std::string> lines;
};
std::vector<ClientRun> exploreInProcesses(const std::vector<uint32_t>& seeds, int steps,
                                          const testsupport::TempDir& folder) {
    std::string script;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string out = folder.path() + "explore" + std::to_string(i);
        script += "(" + std::string(KV_CLIENT_BINARY) + " --resources " KV_SOURCE_DIR " --world " +
                  kExploreWorld + " --explore " + std::to_string(steps) + " --seed " +
                  std::to_string(seeds[i]) + " > " + out + ".txt 2>&1; echo $? > " + out +
                  ".rc) & ";
    }
    script += "wait";
    std::vector<ClientRun> runs(seeds.size());
    if (std::system(script.c_str()) != 0) return runs;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string out = folder.path() + "explore" + std::to_string(i);
        std::stringstream text(testsupport::readText(out + ".txt"));
        for (std::string line; std::getline(text, line);) runs[i].lines.push_back(line);
        const std::string code = testsupport::readText(out + ".rc");
        if (!code.empty()) runs[i].code = std::atoi(code.c_str());
    }
    return runs;
}

// The screens a run entered, from its closing line.
std::set<std::string> enteredBy(const std::vector<std::string>& lines) {
    static const std::string prefix = "entered ";
    std::set<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::stringstream names(line.substr(line.find(": ") + 2));
        for (std::string name; std::getline(names, name, ',');) {
            name.erase(0, name.find_first_not_of(' '));
            out.insert(name);
        }
    }
    return out;
}

// The CI seeds, each a test case and a client process of its own; short
// runs over many seeds, so a case stays short on a busy machine (a match
// alone plays a minute of virtual time).
constexpr int kCiSteps = 200;
constexpr uint32_t kCiSeeds = 18;

// Each seed's screens go to a file of its own below the build tree, so the
// case that ends last lists what none of the seeds run so far entered.
std::string coverageFolder() {
    return std::filesystem::path(KV_CLIENT_BINARY).parent_path().parent_path().string() +
           "/explorer-coverage/";
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += " " + name;
    return out.empty() ? " none" : out;
}

class ExplorerSeedTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ExplorerSeedTest, RunsCleanAndListsTheScreensItNeverEntered) {
    const uint32_t seed = GetParam();
    testsupport::TempDir folder;
    const std::vector<ClientRun> runs = exploreInProcesses({seed}, kCiSteps, folder);
    const ClientRun& run = runs[0];
    EXPECT_EQ(run.code, HeadlessRunner::kReachedGoal) << joined(run.lines);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(),
              "kickvale-client: explored " + std::to_string(kCiSteps) + " steps, ok");
    const std::set<std::string> entered = enteredBy(run.lines);
    EXPECT_TRUE(entered.count("MenuMain")) << joined(run.lines);

    std::filesystem::create_directories(coverageFolder());
    {
        std::ofstream out(coverageFolder() + "seed" + std::to_string(seed) + ".txt");
        for (const std::string& name : entered) out << name << "\n";
    }
    std::set<std::string> reached;
    std::set<uint32_t> seen;
    for (uint32_t other = 1; other <= kCiSeeds; ++other) {
        std::ifstream in(coverageFolder() + "seed" + std::to_string(other) + ".txt");
        if (!in) continue;
        seen.insert(other);
        for (std::string name; std::getline(in, name);) reached.insert(name);
    }
    std::set<std::string> never;
    for (const std::string& name : screenClasses())
        if (!reached.count(name)) never.insert(name);
    // Listed, not failed: a screen no seed reaches is for the world to lead to.
    std::cout << "seed " << seed << " entered " << entered.size() << " screens:" << listed(entered)
              << "\n"
              << "over " << seen.size() << " seed(s) the explorer entered " << reached.size()
              << " screens; never entered:" << listed(never) << "\n";
}

INSTANTIATE_TEST_SUITE_P(CiSeeds, ExplorerSeedTest, ::testing::Range<uint32_t>(1, kCiSeeds + 1),
                         [](const ::testing::TestParamInfo<uint32_t>& param) {
                             return "Seed" + std::to_string(param.param);
                         });

TEST(ExplorerRunTest, TheSameSeedGivesTheSameLines) {
    // The road without its times: screens, calls, state checks, steps and
    // faults, and the closing lines. A reply may be handed over a frame
    // earlier or later, as its transfer ends, so replies, times, and the
    // heartbeat, downloads and visit logs that come when they are due are
    // left out; the summary carries the wall time.
    auto road = [](const std::vector<std::string>& all) {
        static const std::regex timed(
            R"(^ *[0-9]+\.[0-9]{3} ((screen|call|state|press|type|drag|skip|refuse|fail) .*))");
        std::vector<std::string> kept;
        for (const std::string& line : all) {
            std::smatch m;
            if (std::regex_match(line, m, timed)) {
                const std::string bare = m[1];
                if (bare.rfind("call 1500 ", 0) == 0 || bare.rfind("call 80000 ", 0) == 0 ||
                    bare.find(" server=download") != std::string::npos)
                    continue;
                kept.push_back(bare);
            } else if (line.rfind("explored:", 0) == 0 || line.rfind("entered ", 0) == 0 ||
                       line.rfind("kickvale-client:", 0) == 0) {
                kept.push_back(line);
            }
        }
        return joined(kept);
    };
    testsupport::TempDir folder;
    const std::vector<ClientRun> runs = exploreInProcesses({5, 5}, 120, folder);
    ASSERT_EQ(runs[0].code, HeadlessRunner::kReachedGoal) << joined(runs[0].lines);
    ASSERT_EQ(runs[1].code, HeadlessRunner::kReachedGoal) << joined(runs[1].lines);
    const std::vector<std::string>& first = runs[0].lines;
    EXPECT_EQ(road(runs[1].lines), road(first));
    EXPECT_NE(road(first).find("\npress "), std::string::npos);
}

// The two runs below play hooks inside this process; CTest runs each test
// in a process of its own, as a stopped run leaves client state behind that
// only a fresh process clears.

// A screen that takes one lock no reply releases: the run stops on it.
TEST_F(ExplorerTest, ALockLeftAfterAReplyStopsTheRunNamingTheScreenAndTheLastStep) {
    bool leaked = false;
    handled = [&](int) {
        auto* screen = dynamic_cast<ferv::MenuCommon*>(QuorvelLib::Director::getCurrentScene());
        if (!pressed || leaked || screen == nullptr) return;
        leaked = true;
        screen->showWebHint();
    };
    ASSERT_EQ(explore(1, 300), HeadlessRunner::kStopped) << joined(lines);
    ASSERT_TRUE(leaked) << joined(lines);
    EXPECT_NE(last().find("kickvale-client: stopped: 1 input lock(s) left on "), std::string::npos)
        << joined(lines);
    EXPECT_NE(last().find("; last step: press "), std::string::npos) << last();
}

// A screen that leaves the loading hint up after its replies.
TEST_F(ExplorerTest, AHintLeftShownStopsTheRun) {
    bool shown = false;
    handled = [&](int) {
        if (!pressed) return;
        if (ferv::NotificationScene* overlay = ferv::NotificationScene::current()) {
            overlay->showWebLoading();
            shown = true;
        }
    };
    ASSERT_EQ(explore(2, 300), HeadlessRunner::kStopped) << joined(lines);
    ASSERT_TRUE(shown) << joined(lines);
    EXPECT_NE(last().find("kickvale-client: stopped: the loading hint stays shown with nothing "
                          "pending on "),
              std::string::npos)
        << joined(lines);
    EXPECT_NE(last().find("; last step: "), std::string::npos) << last();
}

}  // namespace
