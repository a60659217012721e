// The ladder with 200 opponent rows, idle: one frame and one step of its
// countdown label, beside an idle frame of a screen on the screen base with
// nothing of its own. Each reports the heap allocations the main thread
// makes per step, with the draw recorder off. The rows come in through the
// list filler itself; the benchmark asks no server for them.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/GlobalData.h"
#include "core/MenuCommon.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Recorder.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/modes/MenuLadder.h"

namespace {

namespace ks = kickvale::structs;

constexpr int kOpponents = 200;
constexpr float kFrame = 1.f / 60.f;

class BareScreen : public ferv::MenuCommon {
public:
    QUORVEL_SCENE_CREATE(BareScreen)

protected:
    BareScreen() = default;
};

// The ladder without its entry call: the list is filled by hand.
class IdleLadder : public ferv::MenuLadder {
public:
    QUORVEL_SCENE_CREATE(IdleLadder)
    void onEnterExt() override { ferv::MenuCommon::onEnterExt(); }

protected:
    IdleLadder() = default;
};

void fillLadderState() {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::structGlobalVals vals;
    ks::structVipItem vip;
    vip.__set_ReputationCount(5);
    vals.__set_VIPDef({vip});
    vals.__set_ReputationGot({0, 12, 8, 6, 4});
    data->setGlobalVals(vals);
    ks::Userbase& user = data->getUserbase();
    user.__set_VIP(0);
    user.__set_ReputationRank(2);
    user.__set_Reputation(100);
    user.__set_ReputationCount(3);
    // Far off, so the countdown keeps running and the button never shows.
    user.__set_NextReputationTime(1000000);
}

std::vector<ks::structUserBriefBase> opponents() {
    std::vector<ks::structUserBriefBase> out;
    for (int i = 1; i <= kOpponents; ++i) {
        ks::structUserBriefBase opponent;
        opponent.__set_Id(i);
        opponent.__set_Name("Opponent " + std::to_string(i));
        opponent.__set_ReputationRank(static_cast<int16_t>(i + 2));
        opponent.__set_Profile("1");
        out.push_back(opponent);
    }
    return out;
}

// 0 bare idle frame, 1 ladder idle frame, 2 ladder countdown step.
void BM_Ladder(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    QuorvelLib::ScreenMetrics::s_deviceWidth = QuorvelLib::ScreenMetrics::s_designWidth = 480.f;
    QuorvelLib::ScreenMetrics::s_deviceHeight = QuorvelLib::ScreenMetrics::s_designHeight = 320.f;
    fillLadderState();
    IdleLadder* ladder = nullptr;
    if (which == 0) {
        QuorvelLib::Director::runWithScene(BareScreen::create());
    } else {
        ladder = IdleLadder::create();
        if (ladder == nullptr || ladder->getControlByName("lstPlayers") == nullptr) {
            state.SkipWithError("the ladder's layout cannot be read");
            return;
        }
        QuorvelLib::Director::runWithScene(ladder);
        std::vector<ks::structUserBriefBase> list = opponents();
        ladder->refreshOpList(list);
        ladder->initUserInfo();
        if (engine::Node* root = ladder->getControlByName("root")) root->setVisible(true);
    }
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 120; ++i) director->mainLoop(kFrame);

    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        if (which == 2)
            ladder->updateTimeInfo(kFrame);
        else
            director->mainLoop(kFrame);
        allocations += AllocationCounter::stop();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    director->getRecorder()->setEnabled(true);
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->getId2Profile().clear();
    data->setGlobalVals(ks::structGlobalVals());
}

BENCHMARK(BM_Ladder)->ArgName("screen")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
