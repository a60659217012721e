// The storage screen's grid and the album with many cards: rebuilding the
// grid of the players tab, binding one row (card face, form update, file
// checks), a frame of a fling across the grid, selecting every card for
// sale, and building the album; beside them the same grid filled with bare
// rows that nothing binds. The packaged layouts are read, the draw recorder
// is off and no server answers.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/squad/MenuCollection.h"
#include "screens/squad/MenuStorage.h"

namespace {

namespace ks = kickvale::structs;

// Fills the shared data with cards whose values repeat in short cycles. Card 13, for example, gets
// UniqueID 1013, Rank 6, RankMax 7 and Level 14; RankMax is always one above Rank. A count of 0
// leaves an empty team.
void fillTeam(int count) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::Userteam team;
    for (int id = 1; id <= count; ++id) {
        ks::Player& p = team.Players[id];
        p.__set_PlayerId(id);
        p.__set_UniqueID(1000 + id);
        p.__set_Rank(id % 7);
        p.__set_RankMax(static_cast<int16_t>(id % 7 + 1));
        p.__set_Level(static_cast<int16_t>(id % 60 + 1));
        p.__set_Profile("bench.png");
    }
    data->setUserTeam(team);
    ferv::GlobalData::PlayerStateMap states;
    // Every third card starting with id 1 gets a state, so the grid holds cards with and without
    // one: 167 of 500.
    for (int id = 1; id <= count; id += 3) states[id] = 0x01;
    data->setPlayerStates(states);
    data->getUserbase().__set_Level(30);
}

// The engine with the packaged layouts and one storage screen running.
class Stage {
public:
    // Old scenes are cleared and the team is stored before the screen is created, so the screen
    // starts with the cards of this benchmark. If it cannot be created, storage stays null and the
    // constructor returns early; ready() then reports it.
    explicit Stage(int players) {
        director_ = engine::Director::getInstance();
        director_->reset();
        QuorvelLib::Director::s_sceneStack.clear();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        QuorvelLib::ScreenMetrics::s_deviceHeight = 320.f;
        fillTeam(players);
        storage = ferv::MenuStorage::create();
        if (storage == nullptr) return;
        QuorvelLib::Director::runWithScene(storage);
        director_->getRecorder()->setEnabled(false);
        // Three frames let the screen start up before a benchmark touches it.
        frames(3);
    }
    // All this state is shared by the process, so it is undone here, also when a benchmark returns
    // early. The recorder is switched back on, and the team, the states and both player
    // dictionaries are emptied so that the next Stage does not inherit them.
    ~Stage() {
        director_->getRecorder()->setEnabled(true);
        director_->reset();
        QuorvelLib::Director::s_sceneStack.clear();
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->setUserTeam(ks::Userteam());
        data->setPlayerStates({});
        data->setPlayersDic({});
        data->getGlobalVals().PlayersDic.clear();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director_->mainLoop(1.f / 60.f);
    }
    // Looks the grid up anew on each call and gives null if there is no screen or no such control,
    // which is why ready() has to be asked first.
    QuorvelLib::ZelkGrid* grid() const {
        return storage ? storage->getControlByName<QuorvelLib::ZelkGrid>("cardGrid") : nullptr;
    }
    // When this returns false the run is already marked as skipped, and the caller must return
    // before its timed loop.
    bool ready(benchmark::State& state) const {
        if (grid() != nullptr) return true;
        state.SkipWithError("the storage layout cannot be read");
        return false;
    }

    ferv::MenuStorage* storage = nullptr;

private:
    engine::Director* director_ = nullptr;
};

void BM_SetCardGrid(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    if (!stage.ready(state)) return;
    for (auto _ : state) {
        // Setting the grid is timed together with one frame, so work that the list leaves to the
        // next frame is counted too.
        stage.storage->setCardGrid();
        stage.frames(1);
    }
}
BENCHMARK(BM_SetCardGrid)->Arg(500)->Arg(1500);

// The same grid filled with rows of the same layout that no handler binds.
void BM_BareRows(benchmark::State& state) {
    // No players are needed, as the rows are made here. The difference from BM_SetCardGrid at the
    // same count shows what the cards themselves cost.
    Stage stage(0);
    if (!stage.ready(state)) return;
    QuorvelLib::ZelkGrid* grid = stage.grid();
    grid->setColsCount(5);
    for (auto _ : state) {
        std::vector<QuorvelLib::ZelkItemDataPtr> rows;
        for (int64_t i = 0; i < state.range(0); ++i) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setCCBFile(ferv::MenuStorage::kCardRowFile);
            rows.push_back(row);
        }
        // The old rows go first; otherwise each iteration would add to the last and the grid would
        // grow during the run.
        grid->clear();
        grid->addItems(rows, true, false);
        stage.frames(1);
    }
}
BENCHMARK(BM_BareRows)->Arg(500)->Arg(1500);

void BM_RowBind(benchmark::State& state) {
    Stage stage(50);
    if (!stage.ready(state)) return;
    stage.storage->setCardGrid();
    stage.frames(2);
    QuorvelLib::ZelkItem* cell = nullptr;
    // Only rows with a cell on show have a linked item, so the frames above must have run. The
    // loop keeps the last such row, and the timed part binds that one cell over and over.
    for (const auto& row : stage.grid()->getItemContainer()->getItemDatas())
        if (row->getLinkItem()) cell = row->getLinkItem();
    if (cell == nullptr) {
        state.SkipWithError("no row was bound");
        return;
    }
    for (auto _ : state) stage.storage->onListDataBind(cell);
}
BENCHMARK(BM_RowBind);

// One frame while the grid moves by a row height, so rows leave and enter.
void BM_FlingFrame(benchmark::State& state) {
    Stage stage(500);
    if (!stage.ready(state)) return;
    stage.storage->setCardGrid();
    stage.frames(2);
    QuorvelLib::ZelkItemContainer* container = stage.grid()->getItemContainer();
    const float top = container->getPositionY();
    // The furthest position at which the grid is still filled. With top 0, a container 1000 high
    // and a grid 300 high it is 700: y goes 100, 200 up to 700, and the next step, 800, wraps to
    // 0. If the rows do not fill the grid, bottom lies below top and y stays at top.
    const float bottom = top + container->getHeight() - stage.grid()->getContentSize().height;
    float y = top;
    for (auto _ : state) {
        y += 100.f;
        if (y > bottom) y = top;
        container->setPositionY(y);
        stage.frames(1);
    }
}
BENCHMARK(BM_FlingFrame);

void BM_SelectAll(benchmark::State& state) {
    Stage stage(500);
    if (!stage.ready(state)) return;
    stage.storage->setCardGrid();
    stage.frames(2);
    auto* box = stage.storage->getControlByName<QuorvelLib::ZelkCheckBox>("btnSelectAll");
    if (box == nullptr) {
        state.SkipWithError("the layout has no select-all box");
        return;
    }
    for (auto _ : state) {
        // The box is set without its event and the handler is called directly, so it runs exactly
        // once per change. One iteration selects all and clears all again, so each starts from the
        // same state and its time covers both.
        box->setCheckedNoEvent(true);
        stage.storage->onSelectAll(box);
        box->setCheckedNoEvent(false);
        stage.storage->onSelectAll(box);
    }
}
BENCHMARK(BM_SelectAll);

void BM_Album(benchmark::State& state) {
    Stage stage(0);
    if (!stage.ready(state)) return;
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ferv::GlobalData::PlayerMap dictionary;
    for (int id = 1; id <= state.range(0); ++id) {
        ks::Player& p = dictionary[id];
        p.__set_UniqueID(id);
        p.__set_Rank(id % 7);
        p.__set_Profile("bench.png");
    }
    // The dictionary is stored after the Stage is set up and before the album is created; the
    // destructor of Stage empties it again.
    data->setPlayersDic(dictionary);
    ferv::MenuCollection* album = ferv::MenuCollection::create();
    if (album == nullptr) {
        state.SkipWithError("the album cannot be made");
        return;
    }
    // Keeps the album alive through the loop, as it is never run as a scene. Its creation is not
    // timed; each iteration calls initPlayers on the same album.
    album->retain();
    for (auto _ : state) album->initPlayers();
    album->release();
}
BENCHMARK(BM_Album)->Arg(2000);

}  // namespace
