// A whole match played from a hostile reply: the ladder's match (200) and a
// cup's replay (504) whose first duel has a power that is not a number and
// one of 1e300, the ladder's settlement against an old user base at the
// bottom of its range. The worlds play on to the end screens; every label
// and bar left on the library's stack reads sanely. On the sanitized build a
// signed overflow anywhere on the way aborts the run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "match/ScnAccount.h"
#include "match/ScnAmazingBattle.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"
#include "support/NodeLookup.h"
#include "support/TempDir.h"

namespace {

using kickvale::HeadlessRunner;

constexpr const char* kWorldFolder = KV_SOURCE_DIR "/tools/world/";
constexpr const char* kRecipe = R"("goals1": 0
    })";
constexpr const char* kHostileRecipe = R"("goals1": 0,
      "firstAttackPower": "nan",
      "firstDefendPower": 1e300
    })";

struct Replacement {
    std::string from;
    std::string to;
};

struct HostileWorld {
    const char* name;
    std::vector<Replacement> changes;
};

std::vector<HostileWorld> hostileWorlds() {
    return {
        {"ladder",
         {{kRecipe, kHostileRecipe},
          // The settlement compares the user base with one at the bottom of its range.
          {R"("ReputationGot": 3,)",
           R"("ReputationGot": 3,
        "oldUserBase": {"Reputation": -2147483648, "Crystal": -2147483648,
                        "HardMoney": -2147483648, "SoftMoney": -2147483648},)"},
          // The run ends on the settlement, which stays to be read.
          {R"(,
    {
      "screen": "ScnAccount",
      "callback": "onNext",
      "afterTimeline": true
    })",
           ""},
          {R"("screen": "MenuLadder",
    "after": "ScnAmazingBattle")",
           R"("screen": "ScnAccount",
    "after": "ScnAmazingBattle")"}}},
        {"cup",
         {{kRecipe, kHostileRecipe},
          {R"(,
    {
      "screen": "ScnGameEndReplay",
      "callback": "onNext",
      "afterTimeline": true
    })",
           ""},
          {R"("screen": "MenuChampionshipFlow",
    "after": "ScnAmazingBattle")",
           R"("screen": "ScnGameEndReplay",
    "after": "ScnAmazingBattle")"}}},
    };
}

std::string nameOf(const ::testing::TestParamInfo<HostileWorld>& param) { return param.param.name; }

bool finite(const engine::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// What a not-a-number or an overflow leaves behind: a text that spells one,
// a place, scale or bar length that is not finite, a bar past any frame.
void expectSaneTree(engine::Node* node, std::vector<std::string>* faults) {
    const std::string what = testsupport::className(node) + " " + node->getName();
    if (!finite(node->getPosition()) || !std::isfinite(node->getScaleX()) ||
        !std::isfinite(node->getScaleY()) || !std::isfinite(node->getRotation()))
        faults->push_back(what + ": a place, scale or turn that is not finite");
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
        const std::string& text = label->getString();
        for (const char* word : {"nan", "inf", "NaN", "Inf"})
            if (text.find(word) != std::string::npos)
                faults->push_back(what + ": \"" + text + "\"");
    }
    if (auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(node)) {
        const float length = bar->getLength();
        if (!std::isfinite(length) || length < 0.f || length > 2000.f)
            faults->push_back(what + ": a bar of length " + std::to_string(length));
    }
    for (engine::Node* child : node->getChildren()) expectSaneTree(child, faults);
}

class HostileMatchWorldTest : public testsupport::EngineFixture,
                              public ::testing::WithParamInterface<HostileWorld> {
protected:
    void TearDown() override {
        // The battle is left on the stack to be read: what it set for the
        // whole client while it played goes back as its leaving would.
        ferv::GlobalData::sharedGlobalData()->setTimeScale(1);
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
        QuorvelLib::Director::setNotificationScene(nullptr);
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
        DeviceServices::setHostBackend(nullptr);
    }

    std::string worldWith(const std::string& name, const std::vector<Replacement>& changes) {
        std::string text = testsupport::readText(kWorldFolder + name + ".json");
        for (const Replacement& change : changes) {
            const size_t at = text.find(change.from);
            EXPECT_NE(at, std::string::npos) << change.from;
            if (at != std::string::npos) text.replace(at, change.from.size(), change.to);
        }
        return resources.write(name + "-hostile.json", text);
    }

    int play(const std::string& world) {
        kickvale::RunnerOptions options;
        options.resources = KV_SOURCE_DIR;
        options.world = world;
        options.seed = 1;
        options.limitSeconds = 600.0;
        HeadlessRunner runner(options, resources.path() + "run",
                              [&](const std::string& line) { lines.push_back(line); });
        return runner.run();
    }

    std::string joined() const {
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    // Plays the world and reads what it left; says every fault on stderr and
    // exits 0 only without one.
    [[noreturn]] void playAndCheck(const HostileWorld& world) {
        std::vector<std::string> faults;
        const int code = play(worldWith(world.name, world.changes));
        if (code != HeadlessRunner::kReachedGoal)
            faults.push_back("the run ended with " + std::to_string(code) + ":\n" + joined());
        // The hostile powers reached the client as sent.
        const auto& rounds = ferv::GlobalData::sharedGlobalData()->getGameResult().RoundRecords;
        if (rounds.empty() || !std::isnan(rounds[0].AttackPower0) ||
            rounds[0].DefendPower0 != 1e300)
            faults.push_back("the match played is not the hostile one");
        // The battle stays under the end screens; both are read.
        bool battle = false;
        for (QuorvelLib::Scene* scene : QuorvelLib::Director::getSceneStack()) {
            battle = battle || dynamic_cast<ferv::ScnAmazingBattle*>(scene) != nullptr;
            expectSaneTree(scene, &faults);
        }
        if (!battle) faults.push_back("no battle on the stack");
        const auto& stack = QuorvelLib::Director::getSceneStack();
        const bool settled = std::string(world.name) != "ladder" ||
                             (!stack.empty() && dynamic_cast<ferv::ScnAccount*>(stack.back()));
        if (!settled) faults.push_back("the settlement is not on top");
        for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
        if (faults.empty()) std::fprintf(stderr, "all sane\n");
        std::fflush(stderr);
        std::_Exit(faults.empty() ? 0 : 1);
    }

    std::vector<std::string> lines;
};

// Runs in a child process: the run ends with the battle still on the stack,
// and what a battle holds for the whole client must not reach later tests.
TEST_P(HostileMatchWorldTest, TheMatchPlaysToItsEndWithSaneTextsAndBars) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playAndCheck(GetParam()), ::testing::ExitedWithCode(0), "all sane");
}

INSTANTIATE_TEST_SUITE_P(Worlds, HostileMatchWorldTest, ::testing::ValuesIn(hostileWorlds()),
                         nameOf);

}  // namespace
