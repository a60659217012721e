// The idle camp hub: its one-second status refresh (opponent strength,
// labels, state timeline) and its per-frame watcher of the daily window,
// beside an idle frame of a screen on the screen base with nothing of its
// own, in the same run. Each reports the heap allocations the main thread
// makes per step, with the draw recorder off. The window is open, so the
// watcher asks no server.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/modes/ScreenBench.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuCampMatch.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using modesbench::kFrame;

using modesbench::BareScreen;

void fillCampState() {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    const int now = data->getCurServerTime();
    tr::getCampInfos::Response info;
    info.__set_Name("Spring");
    for (int id = 1; id <= 3; ++id) {
        kickvale::campInfo::structCampInfo camp;
        camp.__set_CampId(id);
        camp.__set_CampName("Camp " + std::to_string(id));
        camp.__set_CampImage("camp" + std::to_string(id));
        camp.__set_CampScore(100 * id);
        camp.__set_CampRank(4 - id);
        info.userCampInfoList[id] = camp;
    }
    info.__set_EndTime(now + 100000);
    info.__set_DailyStartTime(now - 3600);
    info.__set_DailyEndTime(now + 36000);
    info.__set_NextDailyStartTime(now + 80000);
    data->setCampInfo(info);

    tr::userCamp::Response mine;
    mine.__set_CampId(1);
    mine.__set_CDTime(now + 600);
    mine.__set_ClearCDCost(15);
    mine.__set_MinScoreToGetRewards(50);
    mine.__set_CountGiftHint("Win three matches for a gift");
    mine.__set_VIPClearCDDiscountMap({{0, 0.8}});
    ks::Userteam opponent;
    ks::TeamFormation formation;
    for (int i = 1; i <= 11; ++i) {
        ks::Player player;
        player.__set_UniqueID(i);
        player.__set_PlayerId(i);
        player.__set_Level(20);
        opponent.Players[i] = player;
        formation.TeamPositions.position2players[static_cast<int16_t>(i)] = i;
    }
    opponent.Formations[1] = formation;
    opponent.__set_CurrentFormationId(1);
    mine.__set_OPTeam(opponent);
    mine.OPCampUserInfo.__set_Name("rival");
    mine.OPCampUserInfo.__set_CampId(2);
    data->setMyCamp(mine);
}

// 0 bare idle frame, 1 hub idle frame, 2 hub status refresh, 3 hub watcher step.
void BM_CampHub(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    engine::Director* director = modesbench::freshStage();
    fillCampState();
    ferv::MenuCampMatch* hub = nullptr;
    if (which == 0) {
        QuorvelLib::Director::runWithScene(BareScreen::create());
    } else {
        hub = ferv::MenuCampMatch::create();
        if (hub == nullptr || hub->getControlByName("matchTimer") == nullptr) {
            state.SkipWithError("the camp hub's layout cannot be read");
            return;
        }
        QuorvelLib::Director::runWithScene(hub);
    }
    modesbench::timeSteps(state, [&] {
        if (which == 2)
            hub->onUpdatePreSecond(1.f);
        else if (which == 3)
            hub->onUpdate(kFrame);
        else
            director->mainLoop(kFrame);
    });
    if (hub != nullptr && hub->isRefreshing()) state.SkipWithError("the watcher asked a server");
    modesbench::clearStage();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->setCampInfo(tr::getCampInfos::Response());
    data->setMyCamp(tr::userCamp::Response());
}

BENCHMARK(BM_CampHub)->ArgName("screen")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
