// Drawing a player card face: creating it under a fresh node (reading its
// layout and the three child actors' layouts) beside refreshing the face a
// node already holds, which is what a list does for every row it binds.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/squad/MenuStorage.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

namespace ks = kickvale::structs;

namespace {

// Builds the JSON array of sequences for one layout. The ids count from 0 wherever the names
// start: "state%d_mini" from -2 to 3 gives state-2_mini the id 0 and state3_mini the id 5. The
// format must hold exactly one %d, and a name longer than 31 characters would be cut to fit the
// buffer.
std::string sequences(const char* format, int from, int to) {
    std::string out;
    char name[32];
    for (int i = from; i <= to; ++i) {
        std::snprintf(name, sizeof name, format, i);
        if (!out.empty()) out += ", ";
        out += "{\"id\": " + std::to_string(i - from) + ", \"name\": \"" + name +
               "\", \"duration\": 1}";
    }
    return "[" + out + "]";
}

// A card layout with a name, the three badge actors and a photo, as the
// packaged cards have them.
class Resources {
public:
    Resources() {
        // The two %s take the member name and the file name, in that order. The animFile value is
        // what ties the actor in the card to its own layout, so each file named here must also be
        // written below.
        const std::string actor = R"({"class": "Actor", "member": "%s", "properties": [
            {"name": "animFile", "type": "layoutFile", "value": "uis/card/%s.ccbi"}]})";
        auto child = [&actor](const char* member, const char* file) {
            char text[512];
            std::snprintf(text, sizeof text, actor.c_str(), member, file);
            return std::string(text);
        };
        // The child layouts are written under the names given to child(): State, Property and
        // Advance. Renaming one means changing both places.
        dir_.write("res/uis/card/CardPlayer.ccbi",
                   "{\"sequences\": " + sequences("rank%d", 0, 9) +
                       ", \"root\": {\"class\": \"Node\", \"children\": ["
                       "{\"class\": \"LabelTTF\", \"member\": \"name\"}, " +
                       child("state", "State") + ", " + child("property", "Property") + ", " +
                       child("advance", "Advance") +
                       ", {\"class\": \"ZelkWebImage\", \"member\": \"photo\"}]}}");
        dir_.write("res/uis/card/State.ccbi",
                   "{\"sequences\": " + sequences("state%d_mini", -2, 3) +
                       ", \"root\": {\"class\": \"Node\"}}");
        dir_.write("res/uis/card/Property.ccbi",
                   "{\"sequences\": " + sequences("property%d_big", 0, 5) +
                       ", \"root\": {\"class\": \"Node\"}}");
        dir_.write("res/uis/card/Advance.ccbi",
                   R"({"sequences": [{"id": 0, "name": "advance", "duration": 1}],
                       "root": {"class": "Node", "children": [{"class": "Sprite", "member": "BT"}]}})");
        dir_.write("res/images/ui/room/02_ui.png",
                   testsupport::encodePng(4, 4, 4, testsupport::solidPixels(4, 4, 4, 1, 2, 3)));
        // card() names this file as its Profile, so the photo can be found locally.
        dir_.write("res/images/profiles/p.png",
                   testsupport::encodePng(4, 4, 4, testsupport::solidPixels(4, 4, 4, 1, 2, 3)));
        // The paths are switched only after all the files exist. They are global, so the Resources
        // object built last decides where layouts are read from.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(dir_.path());
        files->setWritablePath(dir_.path() + "writable/");
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    }

private:
    // Owns the directory that FileUtils points to. The layouts are read during the measurement, so
    // it has to live as long as the benchmarks run, hence the static objects below.
    testsupport::TempDir dir_;
};

ks::Player card() {
    ks::Player p;
    p.PlayerId = 1;
    p.Rank = 3;
    p.RankMax = 5;
    p.Advance = 2;
    p.Profile = "p.png";
    return p;
}

void BM_CardFaceCreation(benchmark::State& state) {
    // The library may call this function several times to find an iteration count; being static,
    // the files are written once and outside the timed loop.
    static Resources resources;
    ks::Player p = card();
    for (auto _ : state) {
        // A pool for each iteration frees the autoreleased parent and its card at the end of the
        // round. Without it the nodes would pile up over the run; with it their destruction is
        // part of the measured time.
        engine::AutoreleasePool pool;
        engine::Node* parent = engine::Node::create();
        benchmark::DoNotOptimize(
            ferv::MenuStorage::setPlayerCard(nullptr, parent, p, false, false, false, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CardFaceCreation)->Unit(benchmark::kMicrosecond);

void BM_CardFaceRefresh(benchmark::State& state) {
    static Resources resources;
    ks::Player p = card();
    engine::Node* parent = engine::Node::create();
    // The parent has to outlive the pools of the loop, so it is held by hand until the release at
    // the end.
    parent->retain();
    // Creates the face once, untimed, so that each call in the loop finds a face already under the
    // parent.
    ferv::MenuStorage::setPlayerCard(nullptr, parent, p, false, false, false, false);
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        // The rank alternates between 4 and 3, so each refresh has a change to show and cannot
        // pass as a repeat of the last one.
        p.Rank = p.Rank == 3 ? 4 : 3;
        benchmark::DoNotOptimize(
            ferv::MenuStorage::setPlayerCard(nullptr, parent, p, false, false, false, false));
    }
    parent->release();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CardFaceRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
