// The achievements screen's list build for 300 and 1,000 achievements, each
// shown at a locked star level whose progress script reads a parameter,
// beside the same progress scripts run directly through the script engine.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "achievement_types.h"
#include "core/state/AchievementManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Variant.h"
#include "screens/shop/MenuAchievement.h"

namespace {

namespace ks = kickvale::structs;

// Puts the wins parameter, set to 12 by fillTree, into v and the goal of 50 into m, so the
// progress stays short of its goal.
constexpr const char* kProgress = "v = ASP('wins') m = 50";

// Each row gets a type of its own and 50 rows share a group: i = 120 gives ID 121, TypeID 120 and
// group 2, and 1,000 rows make 20 groups. A count of 0 adds no rows but still sets the parameter
// and registers the script functions.
void fillTree(int count) {
    std::vector<ks::AchievementRow> rows;
    for (int i = 0; i < count; ++i) {
        ks::AchievementRow row;
        row.__set_ID(i + 1);
        row.__set_GroupID(static_cast<int16_t>(i / 50));
        row.__set_GroupName("group " + std::to_string(i / 50));
        row.__set_TypeID(static_cast<int16_t>(i));
        row.__set_TypeName("achievement " + std::to_string(i));
        row.__set_StarLevel(1);
        row.__set_ProgressExpression(kProgress);
        row.__set_BonusSoftMoney(100);
        rows.push_back(row);
    }
    ferv::AchievementManager* manager = ferv::AchievementManager::sharedAchievementManager();
    // The manager is shared by the whole process, so the system left by an earlier run is replaced
    // with an empty one before the new rows go in.
    manager->setAchievementSystem(ks::AchievementSystem());
    manager->initAchievementSystem(rows);
    manager->setAchievementParams({{"wins", 12.0}});
    ferv::AchievementManager::registerScriptFunctions(
        QuorvelLib::ScriptEngine::sharedScriptEngine());
}

// Sets up the engine, the data and the screen before the loop, so just the list refresh is timed.
// Shared state is put back afterwards for the next benchmark.
void BM_AchievementListBuild(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    // Device and design sizes are made equal, 480 by 320.
    QuorvelLib::ScreenMetrics::s_deviceWidth = QuorvelLib::ScreenMetrics::s_designWidth = 480.f;
    QuorvelLib::ScreenMetrics::s_deviceHeight = QuorvelLib::ScreenMetrics::s_designHeight = 320.f;
    fillTree(static_cast<int>(state.range(0)));
    ferv::MenuAchievement* screen = ferv::MenuAchievement::create();
    if (screen == nullptr) {
        state.SkipWithError("the achievements screen cannot be made");
        return;
    }
    QuorvelLib::Director::runWithScene(screen);
    // The recorder is off from the first frame until the loop is over, which keeps its work out of
    // the timing.
    director->getRecorder()->setEnabled(false);
    // One frame runs with the screen on top before the first timed refresh.
    director->mainLoop(1.f / 60.f);
    for (auto _ : state) screen->refreshAchievementList();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->getRecorder()->setEnabled(true);
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    ferv::AchievementManager::sharedAchievementManager()->setAchievementSystem(
        ks::AchievementSystem());
}

void BM_ProgressScriptsDirect(benchmark::State& state) {
    // No achievements are needed here, but the script reads wins and calls a registered function,
    // so both must be in place first.
    fillTree(0);
    QuorvelLib::ScriptEngine* engine = QuorvelLib::ScriptEngine::sharedScriptEngine();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // Both maps are made anew for each script, so no result carries over to the next.
            // Building them is part of the measured time.
            QuorvelLib::ScriptValueMap input{{"v", QuorvelLib::Variant::create(0)},
                                             {"m", QuorvelLib::Variant::create(0)}};
            QuorvelLib::ScriptValueMap output{{"v", QuorvelLib::Variant::create(0)},
                                              {"m", QuorvelLib::Variant::create(0)}};
            engine->excute(kProgress, &input, &output);
            benchmark::DoNotOptimize(output);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_AchievementListBuild)
    ->ArgName("achievements")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000);
// Uses the counts 300 and 1,000, which the list build also runs, so the items per second can be
// compared directly.
BENCHMARK(BM_ProgressScriptsDirect)->ArgName("achievements")->Arg(300)->Arg(1000);

}  // namespace
