// Binding a 20-key row onto its cell, and a cell pool serving 10,000 rows
// through a 10-row panel scrolled from the first row to the last: the cells
// made stay near the number of rows on screen.
#include <algorithm>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "quorvel/lists/NodeContentBinder.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkPanel.h"
#include "support/TempDir.h"

using namespace QuorvelLib;

namespace {

const int kKeys = 20;
const char* const kRowFile = "res/uis/ctrls/benchrow.ccbi";

// A row layout of 100 x 40 points with twenty labels "l0" to "l19".
std::string rowLayout() {
    std::string children;
    for (int i = 0; i < kKeys; ++i) {
        if (i) children += ",";
        children += R"({"class": "LabelTTF", "member": "l)" + std::to_string(i) +
                    R"(", "properties": [{"name": "string", "type": "text", "value": "-"}]})";
    }
    return R"({"root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [100, 40]}],
             "children": [)" +
           children + "]}}";
}

struct Resources {
    testsupport::TempDir dir;
    Resources() {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        dir.write(kRowFile, rowLayout());
    }
    ~Resources() {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
};

ZelkItemDataPtr makeRow(int id, int keys = kKeys) {
    auto row = std::make_shared<ZelkItemData>();
    row->setGUID(id);
    row->setCCBFile(kRowFile);
    for (int k = 0; k < keys; ++k)
        row->append(("l" + std::to_string(k) + ".String").c_str(),
                    ("row " + std::to_string(id)).c_str());
    return row;
}

void BM_BindTwentyKeyRow(benchmark::State& state) {
    Resources resources;
    ZelkItem* cell = ZelkItem::create();
    cell->retain();
    cell->loadCCB(kRowFile, nullptr);
    ZelkItemDataPtr row = makeRow(1);
    NodeContentBinder* binder = NodeContentBinder::sharedNodeContentBinder();
    for (auto _ : state) {
        binder->doBind(cell, row.get());
        benchmark::ClobberMemory();
    }
    state.counters["keys"] = kKeys;
    cell->release();
}
BENCHMARK(BM_BindTwentyKeyRow)->Unit(benchmark::kMicrosecond);

void BM_PoolServes10000RowsThroughA10RowPanel(benchmark::State& state) {
    Resources resources;
    const int rows = 10000;
    const float rowHeight = 40.f;
    const float panelHeight = 10 * rowHeight;
    int cellsMade = 0;
    long binds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ZelkPanel* panel = ZelkPanel::create();
        panel->retain();
        panel->setContentSize(engine::Size(100.f, panelHeight));
        panel->initAfterLoadingCCB();
        ZelkItemContainer* container = panel->getItemContainer();
        for (int i = 0; i < rows; ++i) {
            // One key each: this measures the pool, not the binder.
            ZelkItemDataPtr row = makeRow(i, 1);
            row->setLBPos(engine::Point(0.f, -rowHeight * static_cast<float>(i + 1)));
            row->setSize(engine::Size(100.f, rowHeight));
            container->addItem(row);
        }
        state.ResumeTiming();

        // Scroll one row at a time: free what left the panel, bind what came in.
        for (float y = panelHeight; y <= rowHeight * rows; y += rowHeight) {
            const float top = panelHeight - y;
            const float bottom = -y;
            container->freeItemsOutOfVRange(top, bottom);
            for (int i = std::max(0, container->findNearestItemByY(top)); i < rows; ++i) {
                ZelkItemData* row = container->getItemData(i).get();
                if (!container->tryBindItemsWithVRange(top, bottom, row)) break;
                if (row->getLinkItem() == nullptr) {
                    row->bindItem(container->useOne(kRowFile, container), false);
                    row->setState(ITEM_STATE_NORMAL);
                    ++binds;
                }
            }
        }

        state.PauseTiming();
        cellsMade = static_cast<int>(container->getChildrenCount());
        panel->release();
        engine::Director::getInstance()->reset();
        state.ResumeTiming();
    }
    // Near the 10 rows on screen (a row on each edge may share the range).
    state.counters["cells_made"] = cellsMade;
    state.counters["binds"] =
        benchmark::Counter(static_cast<double>(binds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolServes10000RowsThroughA10RowPanel)->Unit(benchmark::kMillisecond);

}  // namespace
