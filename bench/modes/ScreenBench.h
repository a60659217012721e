// The stage the game-mode benchmarks share: a fresh director with the
// packaged resources, a screen on the screen base with nothing of its own to
// compare with, and the timed loop that counts the main thread's heap
// allocations per step with the draw recorder off.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/base/MenuCommon.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"

namespace modesbench {

constexpr float kFrame = 1.f / 60.f;

class BareScreen : public ferv::MenuCommon {
public:
    QUORVEL_SCENE_CREATE(BareScreen)

protected:
    BareScreen() = default;
};

// No screens, the packaged resources and the library's node types. With
// deviceMetrics the lists keep their rows within a 480x320 device's reach,
// as on a device.
inline engine::Director* freshStage(bool deviceMetrics = true) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    if (deviceMetrics) {
        QuorvelLib::ScreenMetrics::s_deviceWidth = QuorvelLib::ScreenMetrics::s_designWidth = 480.f;
        QuorvelLib::ScreenMetrics::s_deviceHeight = QuorvelLib::ScreenMetrics::s_designHeight =
            320.f;
    }
    return director;
}

// The recorder off and two seconds of frames to settle, then step timed in
// the loop, reported as "allocs_per_step".
template <class Step>
void timeSteps(benchmark::State& state, Step step) {
    engine::Director* director = engine::Director::getInstance();
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 120; ++i) director->mainLoop(kFrame);
    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        step();
        allocations += AllocationCounter::stop();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The recorder back on and no screens.
inline void clearStage() {
    engine::Director* director = engine::Director::getInstance();
    director->getRecorder()->setEnabled(true);
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
}

}  // namespace modesbench
