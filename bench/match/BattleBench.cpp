// The battle's frame and its command lines.
//
// One frame of a battle in the middle of a round, 23 pitch items (two clubs
// of eleven and the ball) ordered and scaled, the clock and the buttons
// written, at speed steps 0 and 3, with the heap allocations per frame once
// the frames have settled (the target is none), beside the frame of an empty
// screen. Then a round's set-up, and its six command lines run through the shared script
// engine beside a bare luaL_loadbuffer and lua_pcall of the same chunks, and
// the decode of a 40-round match record beside Thrift's skip over its bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <unistd.h>

#include "bench/support/AllocationCounter.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "idl/records/Thriftserialize.h"
#include "match/AClub.h"
#include "match/PeScriptEngineInitor.h"
#include "match/ScnAmazingBattle.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/script/ScriptEngine.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;

// Position codes of an eleven.
constexpr int16_t kCodes[11] = {10, 20, 30, 40, 50, 60, 80, 100, 120, 140, 150};

constexpr const char* kLines[6] = {
    "stepNext(0.5)",
    "checkPlayer('A0', 0) catchBall('A0')",
    "movePlayer('A0', 'A0P', 0.5) stepNext(0.5)",
    "doAnim('A0') passBall('A1P', 0.5)",
    "if win(0) then stepNext(1) end",
    "if goal(0) then stepNext(2) end",
};

std::string writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
}

// The layouts of a battle with a spot for every position of both sides.
std::string makeResources() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kv-battle-bench-" + std::to_string(::getpid()));
    std::string spots;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i) {
            const int x = side == 0 ? 100 + i * 60 : 1500 - i * 60;
            const int y = 200 + (i * 97) % 600;
            spots += ",{\"class\": \"Node\", \"member\": \"" + std::to_string(side) +
                     std::to_string(kCodes[i]) +
                     "\", \"properties\": [{\"name\": \"position\", \"type\": \"position\", "
                     "\"value\": [" +
                     std::to_string(x) + ", " + std::to_string(y) + "]}]}";
        }
    writeText(root / "res/ingames/ccbLand.ccbi",
              R"({"root": {"class": "Node",
                 "properties": [{"name": "contentSize", "type": "size", "value": [1600, 1000]}],
                 "children": [{"class": "Node", "member": "realLand",
                   "properties": [{"name": "contentSize", "type": "size", "value": [1600, 1000]}]},
                   {"class": "Node", "member": "landCenter",
                    "properties": [{"name": "position", "type": "position", "value": [800, 500]}]},
                   {"class": "Node", "member": "landTop",
                    "properties": [{"name": "position", "type": "position", "value": [800, 900]},
                                   {"name": "scale", "type": "scale", "value": 0.5}]},
                   {"class": "Node", "member": "landBottom",
                    "properties": [{"name": "position", "type": "position", "value": [800, 100]},
                                   {"name": "scale", "type": "scale", "value": 1.5}]})" +
                  spots + "]}}");
    writeText(root / "res/ingames/ccbBattle.ccbi",
              R"({"root": {"class": "Layer",
                 "properties": [{"name": "contentSize", "type": "size", "value": [960, 640]}],
                 "children": [
                   {"class": "Node", "member": "landScreen",
                    "properties": [{"name": "contentSize", "type": "size", "value": [960, 640]}]},
                   {"class": "Actor", "member": "land",
                    "properties": [{"name": "animFile", "type": "layoutFile", "value": "ingames/ccbLand.ccbi"}]},
                   {"class": "Node", "member": "topbar"}, {"class": "Node", "member": "headpanel"}]}})");
    writeText(root / "res/ingames/ccbIngameTopBar.ccbi",
              R"({"root": {"class": "Node", "children": [
                   {"class": "LabelTTF", "member": "time"},
                   {"class": "Node", "member": "timeprogressnode"},
                   {"class": "MenuItemImage", "member": "btnSkip"},
                   {"class": "MenuItemImage", "member": "btnSpeed"}]}})");
    writeText(
        root / "res/ingames/ccbBall.ccbi",
        R"({"root": {"class": "Node", "children": [{"class": "Node", "member": "ballRoot"}]}})");
    return root.string() + "/";
}

ks::Userteam eleven(int32_t first) {
    ks::Userteam team;
    ks::TeamFormation& formation = team.Formations[1];
    for (int i = 0; i < 11; ++i) {
        ks::Player card;
        card.PlayerId = first + i;
        card.Name = "card " + std::to_string(first + i);
        team.Players[first + i] = card;
        formation.TeamPositions.position2players[kCodes[i]] = first + i;
    }
    formation.Captain = -1;
    team.CurrentFormationId = 1;
    return team;
}

ks::RoundRecord roundOf() {
    ks::RoundRecord r;
    r.TacticsID = "BENCH";
    r.AttackClub = 0;
    r.AttackPlayer0 = 110;
    r.AttackPlayer1 = 111;
    r.AttackPlayer2 = 112;
    r.DefendPlayer0 = 210;
    r.DefendPlayer1 = 211;
    r.DefendPlayer2 = 212;
    r.IsAttackWin = true;
    r.AttackPower0 = 30;
    r.DefendPower0 = 20;
    r.Time = 900;
    return r;
}

ks::GameResult matchOf(int rounds) {
    ks::GameResult result;
    result.GameFullTime = 5400;
    result.RoundRecords.assign(static_cast<size_t>(rounds), roundOf());
    return result;
}

void useLines() {
    ks::CommandSeqSystem seqs;
    // Line 1 keeps the round in its wait for as long as the benchmark runs.
    seqs.Seqs["BENCH"] = {"stepNext(0)", "catchBall('A0') stepNext(100000)"};
    seqs.Seqs["LINES"] = std::vector<std::string>(std::begin(kLines), std::end(kLines));
    ferv::GlobalData::sharedGlobalData()->setCommandSeqSystem(seqs);
}

class EmptyScreen : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(EmptyScreen)

protected:
    EmptyScreen() = default;
};

void resetDirector() {
    engine::Director::getInstance()->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    QuorvelLib::Director::setNotificationScene(nullptr);
}

// A battle in its first round, waiting on its line; null when it cannot start.
B* battleInARound(int step) {
    static const std::string resources = makeResources();
    resetDirector();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources);
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    ferv::PeScriptEngineInitor::install();
    useLines();
    B* battle = B::createBattle(std::make_shared<ferv::AClub>(eleven(110)),
                                std::make_shared<ferv::AClub>(eleven(210)), matchOf(12));
    if (battle == nullptr) return nullptr;
    QuorvelLib::Director::runWithScene(battle);
    engine::Director* director = engine::Director::getInstance();
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 2000 && battle->getState() != B::GAME_STEP_ACTION_WAITING; ++i)
        director->mainLoop(0.25f);
    if (battle->getState() != B::GAME_STEP_ACTION_WAITING) return nullptr;
    battle->setAnimSpeed(step);
    battle->applySpeed();
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);
    return battle;
}

void measureFrames(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        director->mainLoop(1.f / 60.f);
        allocations += AllocationCounter::stop();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_BattleFrame(benchmark::State& state) {
    B* battle = battleInARound(static_cast<int>(state.range(0)));
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    if (battle->getPitchItems().size() != 23) state.SkipWithError("not 23 pitch items");
    measureFrames(state);
    engine::Director::getInstance()->getRecorder()->setEnabled(true);
    resetDirector();
}
BENCHMARK(BM_BattleFrame)->ArgName("step")->Arg(0)->Arg(3);

// The same frame while six ball flights run (long enough to outlast the run).
void BM_BattleFrameWithFlights(benchmark::State& state) {
    B* battle = battleInARound(0);
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    constexpr float kLong = 100000.f;
    battle->regPoint("far", -10);
    battle->passBall("far", kLong);
    battle->longPassBall("far", kLong);
    battle->longPassBallFall("far", kLong);
    battle->throwBall("far", kLong, 0.f);
    battle->shoot("far", 0.f, kLong);
    battle->freeKickShoot("far", 0.f, kLong);
    if (battle->getPitchItems().size() != 23) state.SkipWithError("not 23 pitch items");
    measureFrames(state);
    engine::Director::getInstance()->getRecorder()->setEnabled(true);
    resetDirector();
}
BENCHMARK(BM_BattleFrameWithFlights);

void BM_EmptyScreenFrame(benchmark::State& state) {
    resetDirector();
    QuorvelLib::Director::runWithScene(EmptyScreen::create());
    engine::Director* director = engine::Director::getInstance();
    director->getRecorder()->setEnabled(false);
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);
    measureFrames(state);
    director->getRecorder()->setEnabled(true);
    resetDirector();
}
BENCHMARK(BM_EmptyScreenFrame);

// A round's six lines as the battle runs them, against its round cards.
void BM_SixLinesThroughTheEngine(benchmark::State& state) {
    B* battle = battleInARound(0);
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    QuorvelLib::ScriptEngine* engine = QuorvelLib::ScriptEngine::sharedScriptEngine();
    for (auto _ : state)
        for (const char* line : kLines) engine->excute(line, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * 6);
    resetDirector();
}
BENCHMARK(BM_SixLinesThroughTheEngine);

// The reset of the pitch and the set-up of the next round, with its line 0,
// as the end of a round's close runs them.
void BM_RoundSetUp(benchmark::State& state) {
    B* battle = battleInARound(0);
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    for (auto _ : state) {
        battle->switchState(B::GAME_ROUND_CLOSE_WAITING);
        battle->setRoundIndex(0);
        battle->doStep(0.5f);
        if (battle->getState() != B::GAME_LAND_TO_BATTLE) {
            state.SkipWithError("the round was not set up");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    resetDirector();
}
BENCHMARK(BM_RoundSetUp);

int noop(lua_State*) { return 0; }
int yes(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

void BM_SixLinesBareLua(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    for (const char* name :
         {"stepNext", "checkPlayer", "catchBall", "movePlayer", "doAnim", "passBall"})
        lua_register(L, name, noop);
    lua_register(L, "win", yes);
    lua_register(L, "goal", yes);
    for (auto _ : state) {
        for (const char* line : kLines) {
            const std::string chunk = line;
            if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "line") != 0 ||
                lua_pcall(L, 0, 0, 0) != 0) {
                state.SkipWithError("a line did not run");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 6);
    lua_close(L);
}
BENCHMARK(BM_SixLinesBareLua);

const std::string& fortyRounds() {
    static const std::string bytes = Thriftserialize::serializeBinary(matchOf(40));
    return bytes;
}

void BM_DecodeFortyRounds(benchmark::State& state) {
    const std::string& bytes = fortyRounds();
    for (auto _ : state) {
        ks::GameResult result;
        if (!Thriftserialize::deserializeBinary(bytes, &result)) {
            state.SkipWithError("the record did not decode");
            break;
        }
        benchmark::DoNotOptimize(result.RoundRecords.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeFortyRounds);

void BM_SkipFortyRounds(benchmark::State& state) {
    const std::string& bytes = fortyRounds();
    for (auto _ : state) {
        auto proto = Thriftserialize::boundedReader(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(proto->skip(apache::thrift::protocol::T_STRUCT));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SkipFortyRounds);

}  // namespace
