// A fling through a list of 10,000 rows in a 10-row panel, driven by touches
// through the dispatcher: time per frame, cells made (they should stop
// growing once the buffered range is filled) and heap allocations per frame
// once they have (none: a scrolling list reuses its cells and buffers);
// and refreshItems merging 2,000 new rows into 2,000 present ones (it must
// stay well inside one frame of 16.7 ms: the merge looks ids up in a map);
// and binding n rows, first or in place of n others, for n up to 65,536: the
// time grows linearly with n and the cells made stay those of the panel.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_SCROLL_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KV_SCROLL_BENCH_SANITIZED 1
#endif
#endif

#ifdef KV_SCROLL_BENCH_SANITIZED
// The sanitizer runtime's allocation hooks (its public interface).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

using namespace QuorvelLib;

namespace {

std::atomic<unsigned long> g_mallocs{0};
thread_local bool t_countMallocs = false;

}  // namespace

// Heap allocations of the measured thread, counted at malloc (operator new
// ends there too). Under a sanitizer its allocator reports them through its
// hooks; otherwise malloc is interposed over glibc's own.
#ifdef KV_SCROLL_BENCH_SANITIZED
namespace {
void onMalloc(const volatile void*, std::size_t) {
    if (t_countMallocs) g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
void onFree(const volatile void*) {}
struct InstallHooks {
    InstallHooks() { __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree); }
} g_installHooks;
}  // namespace
#else
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    if (t_countMallocs) g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

namespace {

const char* const kRowFile = "res/uis/ctrls/scrollrow.ccbi";
const float kRowHeight = 40.f;
const float kPanelHeight = 10 * kRowHeight;

struct Fixture {
    testsupport::TempDir dir;
    engine::Scene* scene = nullptr;
    Fixture() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        dir.write(
            kRowFile,
            R"({"root": {"class": "Node", "properties": [{"name": "contentSize", "type": "size", "value": [200, 40]}],
        "children": [{"class": "LabelTTF", "member": "name", "properties": [{"name": "string", "type": "text", "value": "-"}]}]}})");
        director->setDesignResolutionSize(480, 800);
        QuorvelLib::Director::s_deviceHeight = 800.f;
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
    }
    ~Fixture() {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    ZelkList* list(int rows, int firstId = 0) {
        ZelkList* l = ZelkList::create();
        l->setContentSize(engine::Size(200.f, kPanelHeight));
        l->setPosition(engine::Vec2(100.f, 200.f));
        l->setAnimationAddType(-1);
        scene->addChild(l);
        l->initAfterLoadingCCB();
        std::vector<ZelkItemDataPtr> r;
        r.reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) r.push_back(row(firstId + i));
        l->addItems(r, false, true);
        return l;
    }
    static ZelkItemDataPtr row(int id) {
        auto r = std::make_shared<ZelkItemData>();
        r->setGUID(id);
        r->setCCBFile(kRowFile);
        r->append("name.String", "row");
        return r;
    }
};

// One drag of 60 frames and the fling after it, from the top of the list:
// the time it took and the heap allocations made meanwhile.
struct FlingFigures {
    double microseconds = 0.0;
    unsigned long mallocs = 0;
};

FlingFigures flingOnce(ZelkList* list, int dragFrames, int flingFrames) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    list->goTop();
    Fixture::frames(2);
    engine::Vec2 p(200.f, 400.f);
    touches->injectTouchBegan(0, p);
    const auto start = std::chrono::steady_clock::now();
    g_mallocs = 0;
    t_countMallocs = true;
    for (int i = 0; i < dragFrames; ++i) {
        p.y -= 64.f;  // the finger goes up: the list moves toward its end
        touches->injectTouchMoved(0, p);
        Fixture::frames(1);
    }
    touches->injectTouchEnded(0, p);
    Fixture::frames(flingFrames);
    t_countMallocs = false;
    FlingFigures figures;
    figures.microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    figures.mallocs = g_mallocs.load();
    return figures;
}

// The figures are those of the steady state: a first fling, not counted,
// makes the cells the buffered range needs.
void BM_FlingThrough10000Rows(benchmark::State& state) {
    Fixture fixture;
    ZelkList* list = fixture.list(10000);
    Fixture::frames(30);  // past the add lock
    const int dragFrames = 60;
    const int flingFrames = 60;
    const FlingFigures first = flingOnce(list, dragFrames, flingFrames);
    const std::size_t cellsAfterFirst = list->getItemContainer()->getChildrenCount();
    double microseconds = 0.0;
    unsigned long mallocs = 0;
    long frames = 0;
    for (auto _ : state) {
        const FlingFigures figures = flingOnce(list, dragFrames, flingFrames);
        microseconds += figures.microseconds;
        mallocs += figures.mallocs;
        frames += dragFrames + flingFrames;
    }
    state.counters["us_per_frame"] = frames ? microseconds / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(mallocs) / static_cast<double>(frames) : 0.0;
    state.counters["first_fling_allocs_per_frame"] =
        static_cast<double>(first.mallocs) / static_cast<double>(dragFrames + flingFrames);
    state.counters["cells_after_first_fling"] = static_cast<double>(cellsAfterFirst);
    state.counters["cells_made"] =
        static_cast<double>(list->getItemContainer()->getChildrenCount());
    state.counters["end_y"] = list->getItemContainer()->getPositionY();
}
BENCHMARK(BM_FlingThrough10000Rows)->Unit(benchmark::kMillisecond);

void BM_RefreshItems2000Into2000(benchmark::State& state) {
    Fixture fixture;
    double worstMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ZelkList* list = fixture.list(2000);
        std::vector<ZelkItemDataPtr> fresh;
        fresh.reserve(2000);
        for (int i = 0; i < 2000; ++i) fresh.push_back(Fixture::row(2000 + i));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        list->refreshItems(fresh, false);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (ms > worstMs) worstMs = ms;
        state.PauseTiming();
        list->removeFromParentAndCleanup(true);
        Fixture::frames(1);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["frame_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_RefreshItems2000Into2000)->Unit(benchmark::kMillisecond);

std::vector<ZelkItemDataPtr> freshRows(int count, int firstId) {
    std::vector<ZelkItemDataPtr> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(Fixture::row(firstId + i));
    return out;
}

// A reply's rows handed to an empty list: the layout of every row and the
// cells of the panel.
void BM_BindRows(benchmark::State& state) {
    Fixture fixture;
    const int n = static_cast<int>(state.range(0));
    std::size_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ZelkItemDataPtr> rows = freshRows(n, 0);
        ZelkList* list = fixture.list(0);
        state.ResumeTiming();
        list->addItems(rows, false, true);
        state.PauseTiming();
        cells = list->getItemContainer()->getChildrenCount();
        list->removeFromParentAndCleanup(true);
        Fixture::frames(1);
        state.ResumeTiming();
    }
    state.counters["cells_made"] = static_cast<double>(cells);
    state.SetComplexityN(n);
}
BENCHMARK(BM_BindRows)
    ->RangeMultiplier(4)
    ->Range(1024, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The next reply of the same screen with none of the ids before: every row
// deleted and every new one laid out.
void BM_ReplaceAllRows(benchmark::State& state) {
    Fixture fixture;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ZelkList* list = fixture.list(n);
        std::vector<ZelkItemDataPtr> rows = freshRows(n, n);
        Fixture::frames(30);  // past the add lock
        state.ResumeTiming();
        list->refreshItems(rows, false);
        Fixture::frames(30);  // the deleted rows leave at the next flushes
        list->flushItemsState();
        state.PauseTiming();
        list->removeFromParentAndCleanup(true);
        Fixture::frames(1);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReplaceAllRows)
    ->RangeMultiplier(4)
    ->Range(1024, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
