// The home screen's entry beside a bare read and parse of its layout files.
//
// Entry is the screen's creation: its layout and the nested ones read and
// bound, the map and the team buttons built. The baseline reads each file
// the entry reads once (one fread into a buffer of its size) and parses it
// with RapidJSON, nothing more.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"

namespace {

namespace ks = kickvale::structs;

const std::string kRoot = KV_SOURCE_DIR "/";

bool readWhole(const std::string& path, std::vector<char>& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fseek(file, 0, SEEK_END);
    text.resize(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return true;
}

void collectNested(const rapidjson::Value& v, std::vector<std::string>& out);

// The file and every layout file it names, each once.
void collect(const std::string& name, std::vector<std::string>& out) {
    const std::string path = kRoot + name;
    for (const std::string& seen : out)
        if (seen == path) return;
    out.push_back(path);
    std::vector<char> text;
    if (!readWhole(path, text)) return;
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (!doc.HasParseError()) collectNested(doc, out);
}

void collectNested(const rapidjson::Value& v, std::vector<std::string>& out) {
    if (v.IsObject()) {
        auto type = v.FindMember("type");
        auto value = v.FindMember("value");
        if (type != v.MemberEnd() && value != v.MemberEnd() && type->value.IsString() &&
            value->value.IsString() && std::string(type->value.GetString()) == "layoutFile")
            collect("res/" + std::string(value->value.GetString()), out);
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) collectNested(m->value, out);
    } else if (v.IsArray()) {
        for (const rapidjson::Value& item : v.GetArray()) collectNested(item, out);
    }
}

// The files the home screen's entry reads: its layout, the map's, the team
// buttons', the gift button's, and what they nest.
const std::vector<std::string>& homeFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const char* name :
             {ferv::MenuMain::kLayoutFile, ferv::MenuMain::kMapRowFile, ferv::MenuMain::kMapFile,
              ferv::MenuMain::kTeamManageFile, ferv::MenuMain::kGiftButtonFile})
            collect(name, out);
        return out;
    }();
    return files;
}

void BM_HomeScreenEntry(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(kRoot);
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    ks::Userbase base;
    base.__set_Id(1);
    base.__set_Name("Bench");
    base.__set_Level(5);
    data->setUserbase(base);
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        ferv::MenuMain* screen = ferv::MenuMain::create();
        if (screen == nullptr) {
            state.SkipWithError("the home screen's layout cannot be read");
            break;
        }
        benchmark::DoNotOptimize(screen);
        // A screen never shown keeps its buttons registered and its
        // timelines scheduled; dropped here, out of the timing, so rounds
        // do not pile up on each other.
        state.PauseTiming();
        director->getTouchDispatcher()->removeAllDelegates();
        director->getActionManager()->removeAllActions();
        state.ResumeTiming();
    }
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    data->getUserbase() = ks::Userbase();
}
BENCHMARK(BM_HomeScreenEntry)->Unit(benchmark::kMicrosecond);

void BM_BareReadAndParseHomeFiles(benchmark::State& state) {
    const std::vector<std::string>& files = homeFiles();
    std::vector<char> text;
    for (auto _ : state) {
        for (const std::string& path : files) {
            if (!readWhole(path, text)) {
                state.SkipWithError("cannot open a home screen file");
                return;
            }
            rapidjson::Document doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.IsObject());
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_BareReadAndParseHomeFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
