// Reading a layout: the whole reader (parse, checks, nodes, members) beside a
// bare JSON parse of the same text, for screens of 10, 100 and 1000 nodes.
#include <string>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace {

class Sink : public engine::LayoutMemberAssigner {
public:
    bool onAssignMember(engine::Ref*, const std::string&, engine::Node*) override { return true; }
};

std::string layoutOf(int nodes) {
    std::string children;
    for (int i = 0; i < nodes; ++i) {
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
    reader->retain();
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        engine::Node* root = reader->readNodeGraphFromString(text, "bench.ccbi");
        benchmark::DoNotOptimize(root);
    }
    reader->release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLayout)->Arg(10)->Arg(100)->Arg(1000);

void BM_BareJsonParse(benchmark::State& state) {
    const std::string text = layoutOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareJsonParse)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
