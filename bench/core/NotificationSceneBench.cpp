// The overlay's frame and its achievement evaluation.
//
// One frame of the client with the overlay over an empty screen, the
// in-match bar shown (its buttons' touch registrations checked, the clock
// written) beside the same frame with the bar hidden, with the heap
// allocations the main thread makes per frame once the frames have settled
// (the target is none). Each is run with the headless draw recorder on, as
// the tests run, and off: the recorder keeps texture keys and texts of every
// draw call as strings, which a device does not. Logged in, the upkeep
// runs its clocks each frame with nothing due. Then the evaluation of 50, 300 and 1,000 condition
// scripts over an achievement tree beside the same source run as often
// through the script engine directly.
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/base/NotificationScene.h"
#include "core/state/AchievementCheck.h"
#include "core/state/AchievementManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Variant.h"

namespace {

namespace ks = kickvale::structs;

constexpr const char* kCondition = "result = ASP('wins') >= 10 and ASP('goals') > 3";

class EmptyScreen : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(EmptyScreen)

protected:
    EmptyScreen() = default;
};

void BM_OverlayFrame(benchmark::State& state) {
    const bool barShown = state.range(0) != 0;
    const bool recording = state.range(1) != 0;
    const bool loggedIn = state.range(2) != 0;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();

    ks::GameResult match;
    match.__set_GameFullTime(5400);
    ferv::GlobalData::sharedGlobalData()->setGameResult(match);
    ferv::NotificationScene* overlay = ferv::NotificationScene::create();
    if (overlay == nullptr || overlay->getControlByName("ingameInfo") == nullptr) {
        state.SkipWithError("the overlay's layout cannot be read");
        return;
    }
    QuorvelLib::Director::setNotificationScene(overlay);
    overlay->onEnter();
    QuorvelLib::Director::runWithScene(EmptyScreen::create());
    overlay->initIngameInfo();
    if (barShown) {
        overlay->showIngameInfo();
        overlay->setTime(2710);
    }
    // Logged in with nothing due: the user id stays 0, so no heartbeat
    // goes out, and the idle count is put back outside the measured frame.
    overlay->setHasLogin(loggedIn);
    director->getRecorder()->setEnabled(recording);
    // Settle: the scene switch, the first steps, the first drawings.
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);

    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        director->mainLoop(1.f / 60.f);
        allocations += AllocationCounter::stop();
        if (loggedIn) overlay->setNoTouchTime(0.f);
    }
    if (loggedIn && !overlay->getHasLogin()) state.SkipWithError("the login ended during the run");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);

    overlay->setHasLogin(false);
    overlay->onExit();
    director->getRecorder()->setEnabled(true);
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    ferv::GlobalData::sharedGlobalData()->setGameResult(ks::GameResult());
}

BENCHMARK(BM_OverlayFrame)
    ->ArgNames({"bar", "recorder", "login"})
    ->ArgsProduct({{0, 1}, {1, 0}, {0, 1}});

// The same frame over the same screen with no overlay installed: what the
// overlay's share of a frame is measured against.
void BM_BareScreenFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    QuorvelLib::Director::setNotificationScene(nullptr);
    QuorvelLib::Director::runWithScene(EmptyScreen::create());
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);

    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        director->mainLoop(1.f / 60.f);
        allocations += AllocationCounter::stop();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    director->getRecorder()->setEnabled(true);
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
}

BENCHMARK(BM_BareScreenFrame);

// Locked levels, ten to an achievement, each with the same condition.
ks::AchievementSystem treeOf(int count) {
    ks::AchievementSystem tree;
    for (int i = 0; i < count; ++i) {
        const int16_t group = static_cast<int16_t>(i / 100);
        const int16_t achievement = static_cast<int16_t>(i / 10);
        ks::StarAchievement& star = tree.AchievementGroups[group]
                                        .Achievements[achievement]
                                        .StarAchievements[static_cast<int16_t>(i)];
        star.__set_ID(static_cast<int16_t>(i));
        star.__set_ContitionScript(kCondition);
    }
    return tree;
}

void useCounters() {
    ferv::AchievementManager* manager = ferv::AchievementManager::sharedAchievementManager();
    manager->setAchievementParams({{"wins", 12}, {"goals", 2}});
    ferv::AchievementManager::registerScriptFunctions(
        QuorvelLib::ScriptEngine::sharedScriptEngine());
}

void BM_EvaluateConditions(benchmark::State& state) {
    useCounters();
    const ks::AchievementSystem tree = treeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ferv::AchievementCheck::findReached(tree));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SameSourceThroughScriptEngine(benchmark::State& state) {
    useCounters();
    QuorvelLib::ScriptEngine* engine = QuorvelLib::ScriptEngine::sharedScriptEngine();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int reached = 0;
        for (int i = 0; i < count; ++i) {
            QuorvelLib::ScriptValueMap output{{"result", QuorvelLib::Variant::create(false)}};
            engine->excute(kCondition, nullptr, &output);
            reached += output["result"]->getBoolValue() ? 1 : 0;
        }
        benchmark::DoNotOptimize(reached);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EvaluateConditions)->Arg(50)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSourceThroughScriptEngine)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
