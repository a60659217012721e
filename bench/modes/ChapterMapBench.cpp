// The event chapter map with 30 chapters: its one-second tick (every
// built row's countdown redrawn) and an idle frame, beside an idle frame of
// a screen on the screen base with nothing of its own. Each reports the heap
// allocations the main thread makes per step, with the draw recorder off.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/modes/ScreenBench.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuChapter.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using modesbench::BareScreen;

void fillEventChapters() {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    std::vector<ks::ChapterInfo> chapters;
    ferv::GlobalData::ChapterTimeMap rules;
    const int now = data->getCurServerTime();
    for (int i = 0; i < 30; ++i) {
        ks::ChapterInfo chapter;
        chapter.__set_Id(i + 1);
        chapter.__set_Name("Chapter " + std::to_string(i + 1));
        std::vector<ks::clubInfo> stages(6);
        for (size_t k = 0; k < stages.size(); ++k)
            stages[k].__set_Id((i + 1) * 100 + static_cast<int>(k) + 1);
        chapter.__set_ClubList(stages);
        chapters.push_back(chapter);
        tr::getChapterTimeRules::ChapterTimeRule rule;
        rule.__set_ChapterId(i + 1);
        rule.__set_DailyStartTime(now - 100);
        rule.__set_DailyEndTime(now + 100000);
        rule.__set_NextStartTime(now + 200000);
        rules[i + 1] = rule;
    }
    data->setChaptersActivity(chapters);
    data->setChaptersTimes(rules);
    data->setCurGameMode(ks::MatchMode::MODE_EVENT);
}

// 0 bare idle frame, 1 chapter map idle frame, 2 chapter map tick.
void BM_ChapterMap(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    engine::Director* director = modesbench::freshStage();
    fillEventChapters();
    ferv::MenuChapter* map = nullptr;
    if (which == 0) {
        QuorvelLib::Director::runWithScene(BareScreen::create());
    } else {
        map = ferv::MenuChapter::create();
        if (map == nullptr || map->getMap() == nullptr) {
            state.SkipWithError("the chapter map's layout cannot be read");
            return;
        }
        QuorvelLib::Director::runWithScene(map);
    }
    modesbench::timeSteps(state, [&] {
        if (which == 2)
            map->onUpdatePreSecond(1.f);
        else
            director->mainLoop(modesbench::kFrame);
    });
    modesbench::clearStage();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->setChaptersActivity({});
    data->setChaptersTimes({});
    data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
}

BENCHMARK(BM_ChapterMap)->ArgName("screen")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
