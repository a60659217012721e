// The ladder with 200 opponent rows, idle: one frame and one step of its
// countdown label, beside an idle frame of a screen on the screen base with
// nothing of its own. Each reports the heap allocations the main thread
// makes per step, with the draw recorder off. The rows come in through the
// list filler itself; the benchmark asks no server for them.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/modes/ScreenBench.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuLadder.h"

namespace {

namespace ks = kickvale::structs;

constexpr int kOpponents = 200;
using modesbench::kFrame;

using modesbench::BareScreen;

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
    engine::Director* director = modesbench::freshStage();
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
    modesbench::timeSteps(state, [&] {
        if (which == 2)
            ladder->updateTimeInfo(kFrame);
        else
            director->mainLoop(kFrame);
    });
    modesbench::clearStage();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->getId2Profile().clear();
    data->setGlobalVals(ks::structGlobalVals());
}

BENCHMARK(BM_Ladder)->ArgName("screen")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
