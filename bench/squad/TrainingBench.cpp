// The feed list of the training screen and auto-choose over a large team and
// bag, beside sorting the same rows alone: what the list adds on top of the
// sort is the row data and the cells it binds.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/state/GlobalData.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/squad/MenuTrainning.h"

namespace ks = kickvale::structs;

namespace {

constexpr int kTarget = 1;

void prepare(int players, int goods) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::structGlobalVals values;
    std::vector<std::vector<int32_t>> need(8, std::vector<int32_t>(59, 1000));
    std::vector<std::vector<int32_t>> supply(8, std::vector<int32_t>(60, 10));
    values.CardExpNeedDef.__set_CardExpNeedGrid(need);
    values.CardExpSupplyDef.__set_CardExpSupplyGrid(supply);
    values.CardSoftMoneyNeedDef.__set_CardSoftMoneyNeedGrid(supply);
    values.__set_RankMoneyRate(std::vector<double>(8, 1.0));
    values.__set_GoodsExp2MoneyNeed(10);
    data->setGlobalVals(values);
    ks::Userteam team;
    for (int id = 1; id <= players; ++id) {
        ks::Player p;
        p.__set_PlayerId(id);
        p.__set_Rank(static_cast<int8_t>(1 + id % 5));
        p.__set_RankMax(static_cast<int8_t>(1 + id % 3));
        p.__set_Level(static_cast<int16_t>(1 + id % 50));
        team.Players[id] = p;
    }
    team.Players[kTarget].__set_Level(1);
    data->setUserTeam(team);
    ferv::GlobalData::GoodsMap bag;
    for (int key = 1; key <= goods; ++key) {
        ks::Goods g;
        g.__set_Category(ks::CategoryType::Exp);
        g.__set_TrainValue(100 + key);
        g.__set_Quantity(1);
        bag[10000 + key] = g;
    }
    data->setBag(bag);
    data->setPlayerStates(ferv::GlobalData::PlayerStateMap());
    ks::Userbase user;
    user.__set_Level(60);
    data->getUserbase() = user;
}

ferv::MenuTrainning* makeScreen() {
    auto* screen =
        dynamic_cast<ferv::MenuTrainning*>(ferv::MenuTrainning::createModeScreen(0, kTarget));
    if (screen != nullptr) screen->retain();
    return screen;
}

void BM_FeedList(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::AutoreleasePool pool;
    ferv::MenuTrainning* screen = makeScreen();
    if (screen == nullptr) {
        state.SkipWithError("the training screen could not be created");
        return;
    }
    for (auto _ : state) {
        // Next and back: the list is built twice for the same target.
        screen->onNextPlayer(nullptr);
        screen->onPrevPlayer(nullptr);
        // The rows a build autoreleases go at the frame's end in the client.
        state.PauseTiming();
        pool.clear();
        state.ResumeTiming();
    }
    screen->release();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FeedList)->Args({1500, 200})->Unit(benchmark::kMillisecond);

void BM_AutoChoose(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::AutoreleasePool pool;
    ferv::MenuTrainning* screen = makeScreen();
    if (screen == nullptr) {
        state.SkipWithError("the training screen could not be created");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh list and an empty choice; what the last list left goes.
        pool.clear();
        screen->onNextPlayer(nullptr);
        screen->onPrevPlayer(nullptr);
        state.ResumeTiming();
        screen->onAutoChoose(nullptr);
        benchmark::DoNotOptimize(screen->getChoosedCardNum());
    }
    screen->release();
}
// Each choice needs a fresh list, two list builds (about 6 ms, untimed) for a
// choice of about 0.05 ms: left to the library, the iterations that fill its
// timed half second would spend a minute building lists per repetition.
BENCHMARK(BM_AutoChoose)->Args({1500, 200})->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_SortRowsAlone(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    for (auto _ : state) {
        std::vector<QuorvelLib::ZelkItemDataPtr> rows;
        for (const auto& entry : data->getBag()) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setSortValue(-1);
            row->setSecondSortValue(entry.second.TrainValue);
            rows.push_back(row);
        }
        for (const auto& entry : data->getUserTeam().Players) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setSortValue(entry.second.RankMax);
            row->setSecondSortValue(entry.second.Rank * 10000 + entry.second.Level);
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end(), QuorvelLib::ZelkItemContainer::sortMothedAscending);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SortRowsAlone)->Args({1500, 200})->Unit(benchmark::kMillisecond);

}  // namespace
