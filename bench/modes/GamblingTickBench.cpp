// The betting hub's one-second tick over seven days of 30 matches, half of
// them waiting for kick-off: the tick as it runs (rows on screen bound
// again) beside the same walk that leaves the cells alone. Each reports
// the heap allocations the main thread makes per tick, with the draw
// recorder off.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/modes/MenuGambling.h"

namespace {

namespace ks = kickvale::structs;

void fillWeek() {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    const int now = data->getCurServerTime();
    ferv::GlobalData::GamblingMatchMap days;
    ferv::GlobalData::GamblingInfoMap bets;
    for (int day = -3; day <= 3; ++day) {
        std::vector<ks::GamblingMatch> list;
        for (int k = 0; k < 30; ++k) {
            ks::GamblingMatch match;
            const int id = (day + 3) * 100 + k;
            match.__set_Id(id);
            match.__set_TeamA("Home " + std::to_string(id));
            match.__set_TeamB("Away " + std::to_string(id));
            match.__set_OddsAWin(1.5);
            match.__set_OddsBWin(2.5);
            match.__set_OddsDraw(3.0);
            match.__set_LeagueIcon("league.png");
            // Half wait for a kick-off far ahead; the others play, with a bet.
            const bool waiting = k % 2 == 0;
            match.__set_Status(waiting ? ks::GamblingMatchState::WAITING_KICK_OFF
                                       : ks::GamblingMatchState::PLAYING);
            match.__set_KickOffTime(waiting ? now + 86400 * 5 + k : now - 60);
            list.push_back(match);
            ks::UserGamblingMatchInfo bet;
            bet.__set_GamblingMatchId(id);
            bet.__set_AWin(k);
            bets[id] = bet;
        }
        days[static_cast<int8_t>(day)] = list;
    }
    data->setGambingMatchList(days);
    data->setGambingMatchInfo(bets);
    data->setCurGamblingDay(0);
}

// 0 the tick with re-binding, 1 the same walk without.
void BM_GamblingTick(benchmark::State& state) {
    const bool rebind = state.range(0) == 0;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    QuorvelLib::ScreenMetrics::s_deviceWidth = QuorvelLib::ScreenMetrics::s_designWidth = 480.f;
    QuorvelLib::ScreenMetrics::s_deviceHeight = QuorvelLib::ScreenMetrics::s_designHeight = 320.f;
    fillWeek();
    ferv::MenuGambling* hub = ferv::MenuGambling::create();
    if (hub == nullptr) {
        state.SkipWithError("the betting hub's layout cannot be read");
        return;
    }
    QuorvelLib::Director::runWithScene(hub);
    // The open-bets tab on screen, so the tick has cells to bind again.
    if (auto* tab = hub->getControlByName<QuorvelLib::ZelkCheckBox>("checkBox2"))
        tab->setChecked(true);
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 60; ++i) director->mainLoop(1.f / 60.f);

    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        hub->countDown(rebind);
        allocations += AllocationCounter::stop();
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    director->getRecorder()->setEnabled(true);
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->setGambingMatchList({});
    data->setGambingMatchInfo({});
}

BENCHMARK(BM_GamblingTick)->ArgName("walk")->Arg(0)->Arg(1);

}  // namespace
