// The leaderboards with every tab full (127 users, 127 guilds): the build of
// one tab (PvP) and of all four, with avatars and emblems beside the same
// rows without pictures, and an idle frame of the screen. The boards come
// once from a loopback game world; each step rebuilds the lists and draws one
// frame, which binds the visible cells and starts their picture downloads.
// Reported: heap allocations per build, the process's peak resident size,
// and the picture requests the world saw, all and distinct.
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/support/AllocationCounter.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/social/MenuLeaderboard.h"
#include "tools/testserver/GameWorld.h"
#include "tools/testserver/LeaderboardServices.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using Def = tr::getLeaderBoard::LeadBoardDef;
using ferv::MenuLeaderboard;

// It also equals the largest int8_t. userBoard casts each rank to that type for its map key, so a
// 128th row would be filed under -128 instead of 128.
constexpr int kRows = 127;
constexpr float kFrame = 1.f / 60.f;

// One reply of this shape serves the PvP, credit and reputation boards alike. Fans and credit fall
// as the rank rises, so the values agree with the order of the keys: rank 1 has 99999 fans and
// 8999 credit, rank 127 has 99873 and 8873.
tr::getLeaderBoard::Response userBoard(bool pictures) {
    tr::getLeaderBoard::Response reply;
    for (int rank = 1; rank <= kRows; ++rank) {
        ks::structUserBriefBase user;
        user.__set_Id(5000 + rank);
        user.__set_Name("player " + std::to_string(rank));
        user.__set_Level(rank % 60);
        user.__set_Fans(100000 - rank);
        user.__set_Credit(9000 - rank);
        user.__set_VIP(rank % 10);
        // Ten faces shared by the rows, as real boards repeat the stock avatars.
        if (pictures) user.__set_Profile("face" + std::to_string(rank % 10));
        reply.userLeadBoardList[static_cast<int8_t>(rank)] = user;
    }
    // The map was filled in place, which does not raise the Thrift presence flag as a __set_
    // method does. An optional field whose flag is down is left out when the reply is written, so
    // it is raised by hand here and again in guildBoard.
    reply.__isset.userLeadBoardList = true;
    reply.__set_MyPos(40);
    return reply;
}

tr::getLeaderBoard::Response guildBoard(bool pictures) {
    tr::getLeaderBoard::Response reply;
    for (int i = 1; i <= kRows; ++i) {
        ks::structGuildBase guild;
        guild.__set_Id(700 + i);
        guild.__set_Name("guild " + std::to_string(i));
        guild.__set_CurMembers(i % 20);
        guild.__set_MaxMembers(20);
        guild.__set_Fans(50000 - i);
        // i % 8 stays within 0 to 7, the indices that symbols() names. -1 lies outside them and
        // stands for a guild without an emblem.
        guild.__set_Symbol(pictures ? i % 8 : -1);
        reply.guildLeadBoardList.push_back(guild);
    }
    reply.__isset.guildLeadBoardList = true;
    reply.__set_MyPos(-1);
    return reply;
}

// Gives the eight emblem indices used by guildBoard their names. The table goes into the shared
// GlobalData and outlives this bench, so close() puts an empty one in its place.
void symbols() {
    ferv::SymbolSystem system;
    for (int i = 0; i < 8; ++i) system.Symbols[i].Name = "emblem" + std::to_string(i);
    ferv::GlobalData::sharedGlobalData()->setSymbolSystem(system);
}

// Runs frames until done() holds, testing before each one, so a condition already met costs no
// frame. The sleep of 1 ms gives the loopback world real time to answer; 4000 rounds therefore
// mean at least four seconds before it gives up.
bool pump(const std::function<bool()>& done) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 4000; ++i) {
        if (done()) return true;
        director->mainLoop(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last frame of the loop has not been tested yet, so a reply that arrived in it still
    // counts.
    return done();
}

// A list or container that is absent counts as 0 rows, so open() can poll with this from the first
// frame without testing for null itself.
size_t rowsIn(MenuLeaderboard* screen, const char* list) {
    auto* l = screen->getControlByName<QuorvelLib::ZelkList>(list);
    return l != nullptr && l->getItemContainer() != nullptr
               ? static_cast<size_t>(l->getItemContainer()->getItemsCount())
               : 0;
}

// The order of the members matters: boards is built from a reference to world, so world must be
// constructed first and is destroyed last. There is no destructor that undoes open(), so each user
// calls close() on every way out, also after open() has failed.
struct Bench {
    testserver::GameWorld world;
    testserver::LeaderboardServices boards{world};
    MenuLeaderboard* screen = nullptr;

    bool open(bool pictures) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        QuorvelLib::Director::s_sceneStack.clear();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        QuorvelLib::ScreenMetrics::s_deviceWidth = QuorvelLib::ScreenMetrics::s_designWidth = 480.f;
        QuorvelLib::ScreenMetrics::s_deviceHeight = QuorvelLib::ScreenMetrics::s_designHeight =
            320.f;
        ferv::Server* server = ferv::Server::sharedServer();
        // The addresses are refreshed after the host is set, so that requests go to the loopback
        // world. close() repeats the same pair to return to the uninitialised host.
        server->setHostIp(world.baseUrl());
        server->refreshUrls();
        QuorvelLib::HttpManager::sharedHttpManager()->attachToScheduler();
        symbols();
        // The boards are handed to the world before the screen is created, so an answer is ready
        // whenever the screen asks for one.
        for (Def::type type : {Def::PLAYER, Def::CREDIT, Def::REPUTATION})
            boards.setBoard(type, userBoard(pictures));
        boards.setBoard(Def::GUILD, guildBoard(pictures));
        screen = MenuLeaderboard::create();
        if (screen == nullptr) return false;
        QuorvelLib::Director::runWithScene(screen);
        director->getRecorder()->setEnabled(false);
        const char* lists[] = {"lstPvp", "lst0", "lst1", "lstLadder"};
        // Tab 0 needs no press, as its list is awaited straight after the scene starts. Each
        // further tab is pressed only once the list before it has rows, so all four boards are
        // loaded when the loop ends and the timed part can rebuild them without waiting for the
        // network.
        for (int tab = 0; tab < 4; ++tab) {
            if (tab == 1) screen->onUserList(screen->getControlByName("tabUser"));
            if (tab == 2) screen->onUnionList(screen->getControlByName("tabUnion"));
            if (tab == 3) screen->onLadder(screen->getControlByName("btnLadder"));
            if (!pump([&] { return rowsIn(screen, lists[tab]) > 0; })) return false;
        }
        // Back on the PvP tab, whose panel the measured frame shows.
        screen->onPvp(screen->getControlByName("btnPVP"));
        // Half a second of engine time (30 frames of 1/60 s) lets the return to the PvP tab settle
        // before anything is measured.
        for (int i = 0; i < 30; ++i) director->mainLoop(kFrame);
        return true;
    }
    // Puts the shared engine, server and emblem state back for the next benchmark. It also works
    // after an open() that stopped halfway, since it touches only singletons and never uses
    // screen.
    void close() {
        engine::Director* director = engine::Director::getInstance();
        director->getRecorder()->setEnabled(true);
        QuorvelLib::Director::s_sceneStack.clear();
        director->reset();
        ferv::Server* server = ferv::Server::sharedServer();
        server->setHostIp(ferv::Server::kNotInited);
        server->refreshUrls();
        ferv::GlobalData::sharedGlobalData()->setSymbolSystem(ferv::SymbolSystem());
    }
    // The picture downloads the world saw: all of them and distinct paths.
    std::pair<size_t, size_t> pictureRequests() const {
        size_t all = 0;
        std::set<std::string> paths;
        // A call is skipped only if its path matches neither folder. A picture fetched twice adds
        // two to all but one to the set, so the gap between the two counts shows repeated
        // downloads.
        for (const auto& call : world.calls()) {
            if (call.path.find("/ferv/playerProfile/") == std::string::npos &&
                call.path.find("/ferv/emblem/") == std::string::npos)
                continue;
            ++all;
            paths.insert(call.path);
        }
        return {all, paths.size()};
    }
};

// On Linux ru_maxrss is in kilobytes. It is the highest value since the process began and never
// falls, so a case that runs later also carries the peak of the earlier ones; run a case alone to
// compare its memory.
long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// tabs 1 or 4; pictures 0 or 1.
void BM_LeaderboardBuild(benchmark::State& state) {
    const int tabs = static_cast<int>(state.range(0));
    const bool pictures = state.range(1) != 0;
    Bench bench;
    // Opening happens before the timed loop, so loading the boards and visiting the tabs is not
    // part of the reported time.
    if (!bench.open(pictures)) {
        state.SkipWithError("the leaderboards did not fill");
        bench.close();
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        bench.screen->setPvpList();
        if (tabs == 4) {
            bench.screen->setUserList();
            bench.screen->setUnionList();
            bench.screen->setLadderList();
        }
        // The frame belongs to the build: it lies inside both the timing and the allocation count,
        // so the binding of the visible cells is included.
        director->mainLoop(kFrame);
        allocations += AllocationCounter::stop();
    }
    // Let the downloads asked for reach the world before counting them.
    for (int i = 0; i < 60; ++i) {
        director->mainLoop(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The world's record is not emptied after open(), which visits all four tabs. The counts thus
    // include the pictures asked for then, even when tabs is 1. They must be read before bench
    // goes out of scope with its world.
    const auto requests = bench.pictureRequests();
    // The counter receives the sum over all iterations, and kAvgIterations divides it by their
    // number: 3000 allocations in 10 iterations are reported as 300.
    state.counters["allocs_per_build"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
    state.counters["picture_requests"] = static_cast<double>(requests.first);
    state.counters["distinct_pictures"] = static_cast<double>(requests.second);
    bench.close();
}

BENCHMARK(BM_LeaderboardBuild)
    ->ArgNames({"tabs", "pictures"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);

// Nothing is rebuilt here: the frames run on the PvP tab as open() left it, with pictures on, so
// the result is the standing cost of showing a full board.
void BM_LeaderboardIdleFrame(benchmark::State& state) {
    Bench bench;
    if (!bench.open(true)) {
        state.SkipWithError("the leaderboards did not fill");
        bench.close();
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        director->mainLoop(kFrame);
        allocations += AllocationCounter::stop();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    bench.close();
}

BENCHMARK(BM_LeaderboardIdleFrame);

}  // namespace
