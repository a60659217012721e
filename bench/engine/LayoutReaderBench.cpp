// Reading a layout: the whole reader (parse, checks, nodes, members) beside a
// bare JSON parse of the same text, for screens of 10, 100 and 1000 nodes;
// and a screen entry from files (a screen of eleven cards, each card a
// nested layout file) beside one read and parse of each of its files.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "support/TempDir.h"

namespace {

// Accepts every member the reader hands over and stores none, so the benchmarks pay for the member
// calls without an owner's bookkeeping.
class Sink : public engine::LayoutMemberAssigner {
public:
    bool onAssignMember(engine::Ref*, const std::string&, engine::Node*) override { return true; }
};

// The labels are siblings under one Layer, so the text grows evenly with the count while the
// nesting stays the same. With nodes = 2 the children are "label0" at x 0 and "label1" at x 1;
// with 0 the child list is an empty array, which is still valid JSON.
std::string layoutOf(int nodes) {
    std::string children;
    for (int i = 0; i < nodes; ++i) {
        // JSON allows no trailing comma, so the separator goes before each child but the first.
        if (i) children += ",";
        children += R"({"class": "LabelTTF", "member": "label)" + std::to_string(i) +
                    R"(", "properties": [
            {"name": "position", "type": "position", "value": [)" +
                    std::to_string(i) + R"(, 20], "reference": "topLeft"},
            {"name": "string", "type": "text", "value": "Player name"},
            {"name": "fontSize", "type": "scaledFloat", "value": 18},
            {"name": "color", "type": "color3", "value": [255, 200, 0]}]})";
    }
    return R"({"sequences": [{"id": 0, "name": "intro", "duration": 0.5}],
               "root": {"class": "Layer", "properties": [
                 {"name": "contentSize", "type": "size", "value": [100, 100], "unit": "percent"}],
                "children": [)" +
           children + "]}}";
}

void BM_ReadLayout(benchmark::State& state) {
    engine::Director::getInstance()->reset();
    const std::string text = layoutOf(static_cast<int>(state.range(0)));
    Sink sink;
    engine::LayoutReader* reader = engine::LayoutReader::create(nullptr, &sink);
    // The reader serves all iterations, so it is held by a reference of its own, given back by the
    // release after the loop.
    reader->retain();
    for (auto _ : state) {
        // A pool for each iteration lets the nodes of one read go before the next. Without it they
        // would pile up over the run; with it their freeing is part of the measured time.
        engine::AutoreleasePool pool;
        engine::Node* root = reader->readNodeGraphFromString(text, "bench.ccbi");
        benchmark::DoNotOptimize(root);
    }
    reader->release();
    // Counted the same way as in the bare parse, so the two byte rates can be set side by side.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLayout)->Arg(10)->Arg(100)->Arg(1000);

void BM_BareJsonParse(benchmark::State& state) {
    const std::string text = layoutOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The document is local to the iteration, so building the tree and freeing it are both
        // timed.
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareJsonParse)->Arg(10)->Arg(100)->Arg(1000);

// A screen of eleven card actors, each one the same nested card file.
struct ScreenFiles {
    testsupport::TempDir dir;
    std::vector<std::string> files;

    ScreenFiles() {
        std::string cards;
        for (int i = 0; i < 11; ++i) {
            if (i) cards += ",";
            cards += R"({"class": "LayoutFile", "member": "card)" + std::to_string(i) +
                     R"(", "properties": [
                {"name": "file", "type": "layoutFile", "value": "uis/card.ccbi"},
                {"name": "position", "type": "position", "value": [)" +
                     std::to_string(40 * i) + R"(, 80]}]})";
        }
        // Written under "res/", while the cards name their file as "uis/card.ccbi". The reader's
        // root path "res/" joins the two, so the directory here and that root path have to change
        // together.
        dir.write("res/uis/screen.ccbi",
                  R"({"root": {"class": "Layer", "children": [)" + cards + "]}}");
        dir.write("res/uis/card.ccbi", layoutOf(8));
        // Two paths, although the screen names the card eleven times: the bare benchmark reads the
        // card file once per iteration.
        files = {dir / "res/uis/screen.ccbi", dir / "res/uis/card.ccbi"};
    }
};

void BM_ScreenEntryFromFiles(benchmark::State& state) {
    engine::Director::getInstance()->reset();
    // Has to live through the loop, because the files are read from its directory in each
    // iteration.
    ScreenFiles screen;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(screen.dir.path());
    Sink sink;
    engine::LayoutReader* reader = engine::LayoutReader::create(nullptr, &sink);
    reader->retain();
    reader->setRootPath("res/");
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        engine::Node* root = reader->readNodeGraphFromFile("res/uis/screen.ccbi", nullptr);
        benchmark::DoNotOptimize(root);
    }
    reader->release();
    // The root path set above points into this run's temporary directory, so it must not stay
    // behind for the next benchmark.
    engine::FileUtils::getInstance()->reset();
}
BENCHMARK(BM_ScreenEntryFromFiles);

// One fread of each file of the screen into a buffer of its size, and one
// RapidJSON parse of it.
void BM_BareReadAndParseScreenFiles(benchmark::State& state) {
    ScreenFiles screen;
    for (auto _ : state) {
        for (const std::string& path : screen.files) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) {
                state.SkipWithError("cannot open a screen file");
                return;
            }
            // The size comes from seeking to the end and asking for the position; the seek back is
            // needed before reading, or fread would start at the end and get nothing.
            std::fseek(file, 0, SEEK_END);
            std::vector<char> text(static_cast<size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            const size_t got = std::fread(text.data(), 1, text.size(), file);
            std::fclose(file);
            rapidjson::Document doc;
            // Parses the count fread returned, not the buffer's size, so a short read does not
            // feed the buffer's zero filling to the parser.
            doc.Parse(text.data(), got);
            benchmark::DoNotOptimize(doc.IsObject());
        }
    }
}
BENCHMARK(BM_BareReadAndParseScreenFiles);

}  // namespace
