// An idle frame of the cup progress screen (countdown, phase markers and
// results timer, no reply arriving) beside an idle frame of a screen on the
// screen base with nothing of its own. Each reports the heap allocations the
// main thread makes per frame and how often the countdown label is
// rewritten, with the draw recorder off.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/modes/ScreenBench.h"
#include "bench/support/AllocationCounter.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Recorder.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuChampionshipFlow.h"

namespace {

namespace ks = kickvale::structs;

using modesbench::BareScreen;

// 0 bare idle frame, 1 cup progress idle frame.
void BM_CupFlowFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    engine::Director* director = modesbench::freshStage(false);
    engine::LabelTTF* countdown = nullptr;
    if (which == 0) {
        QuorvelLib::Director::runWithScene(BareScreen::create());
    } else {
        ferv::MenuChampionshipFlow* flow = ferv::MenuChampionshipFlow::create_noinit();
        ks::Championship cup;
        cup.__set_Id(3);
        cup.__set_Name("cup");
        flow->setChampionship(cup);
        // The closed phase keeps the timer counting without a request.
        flow->setChampionshipState(ks::Chshp_State::CHSHPS_CLOSED);
        flow->setStartTime(1000);
        // Minutes and seconds: the countdown text changes once a second.
        flow->setEndTime(1000 + 1800);
        flow->setServerTime(1000);
        flow->setIsSignUp(true);
        if (flow->doinit() == nullptr) {
            state.SkipWithError("the cup progress layout cannot be read");
            return;
        }
        flow->initTimeInfo();
        countdown = flow->getControlByName<engine::LabelTTF>("time1");
        QuorvelLib::Director::runWithScene(flow);
    }
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 120; ++i) director->mainLoop(1.f / 60.f);

    unsigned long allocations = 0;
    unsigned long writes = 0;
    std::string shown = countdown != nullptr ? countdown->getString() : "";
    for (auto _ : state) {
        AllocationCounter::start();
        director->mainLoop(1.f / 60.f);
        allocations += AllocationCounter::stop();
        // The label is written only when its text changes.
        if (countdown != nullptr && countdown->getString() != shown) {
            shown = countdown->getString();
            ++writes;
        }
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["label_writes_per_step"] =
        benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
    modesbench::clearStage();
}

BENCHMARK(BM_CupFlowFrame)->ArgName("screen")->Arg(0)->Arg(1);

}  // namespace
