// The battle's frame and its command lines.
//
// A whole replay over the shipped layouts and command lines, played frame
// after frame at 60 frames a second from the battle's entry to the end of
// its last round: per match, the frames' CPU time (p50, p99, max and the
// first frame) and the heap allocations per frame after the first (the
// target is none). Then one frame of a battle standing in the wait of a
// round, 23 pitch items ordered and scaled, at speed steps 0 and 3, beside
// the frame of an empty screen; a round's set-up; its six command lines run
// through the shared script engine beside the raw Lua C API calling the
// same functions (luaL_loadbuffer and lua_pcall of each line); and the
// decode of a 40-round match record beside Thrift's skip over its bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <rapidjson/document.h>
#include <unistd.h>

#include "bench/support/AllocationCounter.h"
#include "core/state/GlobalData.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "idl/records/Thriftserialize.h"
#include "match/AClub.h"
#include "match/PeScriptEngineInitor.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScriptFunctions.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/script/ScriptEngine.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;

// Position codes of an eleven.
constexpr int16_t kCodes[11] = {10, 20, 30, 40, 50, 60, 80, 100, 120, 140, 150};

// Both line benchmarks run this list whole and report six items per iteration, so a longer or
// shorter list also needs the 6 in their SetItemsProcessed calls changed.
constexpr const char* kLines[6] = {
    "stepNext(0.5)",
    "checkPlayer('A0', 0) catchBall('A0')",
    "movePlayer('A0', 'A0P', 0.5) stepNext(0.5)",
    "doAnim('A0') passBall('A1P', 0.5)",
    "if win(0) then stepNext(1) end",
    "if goal(0) then stepNext(2) end",
};

// An output stream does not create directories, so the parents are made first. The stream is a
// temporary: it is flushed and closed at the end of its statement, before the path is returned.
std::string writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
}

// The layouts of a battle with a spot for every position of both sides.
std::string makeResources() {
    // The process id in the directory name keeps two runs on one machine from writing over each
    // other's layouts.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kv-battle-bench-" + std::to_string(::getpid()));
    // Each entry starts with its comma because the list is appended after the last fixed child of
    // the land, inside the same JSON array.
    std::string spots;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i) {
            // Side 0 runs from x 100 up to 700 and side 1 from 1500 down to 900, so the two sides
            // do not share an x.
            const int x = side == 0 ? 100 + i * 60 : 1500 - i * 60;
            // The remainder scatters the heights: i = 6 gives 200 + 582 = 782, and i = 7 wraps to
            // 200 + 79 = 279. Within a side all eleven differ, while the two spots with the same i
            // share a height.
            const int y = 200 + (i * 97) % 600;
            // The member name is the side's digit followed by the position code: side 0 with code
            // 10 is "010", side 1 with code 140 is "1140". The leading digit keeps the names of
            // the two sides apart.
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
    // The land node names its own layout as "ingames/ccbLand.ccbi", without the "res/" under which
    // that file was written just above. Moving one means changing the other.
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

// Gives the cards the ids first to first + 10 and places them on kCodes in order, so eleven(110)
// has 110 on code 10 and 120 on code 150. The callers pass 110 and 210, whose ranges do not
// overlap; the round records rely on these ids.
ks::Userteam eleven(int32_t first) {
    ks::Userteam team;
    // The index creates the formation, and its key has to equal the CurrentFormationId set below
    // for the team to point at this one.
    ks::TeamFormation& formation = team.Formations[1];
    for (int i = 0; i < 11; ++i) {
        ks::Player card;
        card.PlayerId = first + i;
        card.Name = "card " + std::to_string(first + i);
        team.Players[first + i] = card;
        formation.TeamPositions.position2players[kCodes[i]] = first + i;
    }
    // No card has a negative id, so this team names none of its cards as captain.
    formation.Captain = -1;
    team.CurrentFormationId = 1;
    return team;
}

// The record fits the two teams of battleInARound: attackers come from 110 to 120 and defenders
// from 210 to 220. Its TacticsID is the key under which useLines stores the command lines, so the
// two strings must stay the same.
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

// Fills the match with copies of one record, so the size of the work depends on the round count
// alone. The count must not be negative, since it is converted to an unsigned size.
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

// A screen with no content of its own, so that its frame shows what the directors cost by
// themselves. The constructor is protected; instances come from create().
class EmptyScreen : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(EmptyScreen)

protected:
    EmptyScreen() = default;
};

// Clears the engine's director and then the static scene stack and notification scene of the other
// one, which would otherwise carry over into the next benchmark. Anything still wanted from a
// battle is read before this call.
void resetDirector() {
    engine::Director::getInstance()->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    QuorvelLib::Director::setNotificationScene(nullptr);
}

// A battle in its first round, waiting on its line; null when it cannot start.
B* battleInARound(int step) {
    // A function's static is initialised once, so the layouts are written on the first call and
    // reused by later ones, including the repeated calls the benchmark library makes to settle its
    // iteration count.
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
    // Coarse steps of a quarter second hurry through the entry. The limit of 2000 steps, 500
    // seconds of frame time, ends the loop if the wait is not reached, and the check after it
    // tells the two outcomes apart.
    for (int i = 0; i < 2000 && battle->getState() != B::GAME_STEP_ACTION_WAITING; ++i)
        director->mainLoop(0.25f);
    if (battle->getState() != B::GAME_STEP_ACTION_WAITING) return nullptr;
    // The speed is set after the wait is reached, so the way there is the same for every step. The
    // ten ordinary frames that follow keep the first frames at the new speed out of the
    // measurement.
    battle->setAnimSpeed(step);
    battle->applySpeed();
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);
    return battle;
}

// The caller must have its scene running and its warm-up frames done, since every iteration counts
// here, the first included. The counter divides the total by the iterations: 50 allocations in
// 1000 frames are reported as 0.05. The time also holds the calls that start and stop the
// allocation count.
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

// ---- A whole replay ----------------------------------------------------------------------------

// The command lines the client ships, read from the data writer's source.
ks::CommandSeqSystem shippedLines() {
    // Stays empty if the file cannot be opened, because the empty text then fails to parse and the
    // function returns early.
    ks::CommandSeqSystem seqs;
    std::ifstream in(KV_SOURCE_DIR "/tools/datawriter/sources/tacticsflow.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("files") ||
        !doc["files"].IsArray())
        return seqs;
    for (const auto& file : doc["files"].GetArray()) {
        if (!file.IsObject() || !file.HasMember("value") || !file["value"].IsObject()) continue;
        const auto& value = file["value"];
        if (!value.HasMember("Seqs") || !value["Seqs"].IsObject()) continue;
        for (auto it = value["Seqs"].MemberBegin(); it != value["Seqs"].MemberEnd(); ++it) {
            if (!it->value.IsArray()) continue;
            // A name that occurs in several files keeps one list, with the later file's lines
            // added at its end. Entries that are not strings are left out, so the lines after them
            // move up by one index.
            std::vector<std::string>& lines = seqs.Seqs[it->name.GetString()];
            for (const auto& line : it->value.GetArray())
                if (line.IsString()) lines.emplace_back(line.GetString());
        }
    }
    return seqs;
}

// Twelve rounds over the shipped tactics, each side attacking in turn, one
// in three scoring.
ks::GameResult wholeMatch() {
    static const char* const kTactics[3] = {"T1", "T2", "T3"};
    ks::GameResult result;
    result.GameFullTime = 5400;
    for (int i = 0; i < 12; ++i) {
        ks::RoundRecord r;
        // The tactics repeat every three rounds and the sides every two, so the first six rounds
        // cover all six pairs and the next six repeat them. The win below also follows i % 3,
        // which ties it to "T1": rounds 0, 3, 6 and 9.
        r.TacticsID = kTactics[i % 3];
        r.AttackClub = static_cast<int8_t>(i % 2);
        const int32_t attack = i % 2 == 0 ? 110 : 210;
        const int32_t defend = i % 2 == 0 ? 210 : 110;
        // The offsets 0, 3 and 6 stay different modulo 10, so the three attackers are distinct. In
        // round 8 side 0 attacks with 119, 112 and 115. The added 1 leaves out the side's first
        // card, which is the third defender when that side defends.
        r.AttackPlayer0 = attack + 1 + i % 10;
        r.AttackPlayer1 = attack + 1 + (i + 3) % 10;
        r.AttackPlayer2 = attack + 1 + (i + 6) % 10;
        r.DefendPlayer0 = defend + 1 + (i + 1) % 10;
        r.DefendPlayer1 = defend + 1 + (i + 4) % 10;
        r.DefendPlayer2 = defend;
        r.IsAttackWin = i % 3 == 0;
        r.AttackPower0 = 300;
        r.DefendPower0 = 200;
        // The powers agree with the result flag: 900 against 450 in a won round, 300 against 450
        // in a lost one.
        r.AttackPower2 = r.IsAttackWin ? 900 : 300;
        r.DefendPower2 = 450;
        r.DefendGkHp = 1000;
        // Times rise from 400 to 4800, in round order and below the match's full time of 5400.
        r.Time = 400 * (i + 1);
        result.RoundRecords.push_back(r);
    }
    return result;
}

// A replay over the shipped layouts, entered but not yet stepped.
B* wholeReplay() {
    // Clears the last match first, then puts the lines and the result into the global data before
    // the battle is created. The resource root is the source tree here, not the temporary
    // directory battleInARound uses.
    resetDirector();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    ferv::PeScriptEngineInitor::install();
    // Parsed on the first call only; later matches reuse the lines, though the global data is
    // given them again each time.
    static const ks::CommandSeqSystem lines = shippedLines();
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->setCommandSeqSystem(lines);
    data->setShouldShowAnim(true);
    const ks::GameResult result = wholeMatch();
    data->setGameResult(result);
    B* battle = B::createBattle(std::make_shared<ferv::AClub>(eleven(110)),
                                std::make_shared<ferv::AClub>(eleven(210)), result);
    if (battle == nullptr) return nullptr;
    QuorvelLib::Director::runWithScene(battle);
    // A device keeps no log of what it drew or what its mixer was asked.
    engine::Director::getInstance()->getRecorder()->setEnabled(false);
    engine::AudioEngine::getInstance()->setRecording(false);
    return battle;
}

// Serves both as the stop condition of the frame loop and, after it, as the test that tells a
// finished match from one cut off at the frame limit.
bool replayEnded(const B* battle) {
    const int now = battle->getState();
    return now == B::GAME_MATCH_END || now == B::GAME_MATCH_END_WAITING ||
           now == B::GAME_HANDED_ON || now == B::GAME_SKIP;
}

// Reads the CPU time of the calling thread, so time spent waiting for a core is left out, and so
// is work done on other threads. Only differences between two readings are used.
double threadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Takes its values by copy because it sorts them. The index is cut down to a whole number: with
// four values, q = 0.5 picks index 2, the upper of the middle two. A q of 1 would give index 4 and
// is held to the last value.
double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size()));
    return values[std::min(at, values.size() - 1)];
}

// One iteration is one whole match; its time is the CPU of all its frames.
void BM_BattleFrame(benchmark::State& state) {
    // Ten minutes of play at 60 frames a second, 36000 frames, after which a match that has not
    // ended is given up.
    constexpr int kMaxFrames = 60 * 60 * 10;
    std::vector<double> frames;
    std::vector<double> firsts;
    unsigned long allocations = 0;
    unsigned long allocatingFrames = 0;
    unsigned long overOneMs = 0;
    frames.reserve(static_cast<std::size_t>(kMaxFrames));
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        // Building the replay, and tearing it down further on, happen with the timer paused, so
        // the iteration time covers only the loop over the frames.
        state.PauseTiming();
        B* battle = wholeReplay();
        state.ResumeTiming();
        if (battle == nullptr) {
            state.SkipWithError("the replay cannot be made");
            break;
        }
        int frame = 0;
        for (; frame < kMaxFrames && !replayEnded(battle); ++frame) {
            // The clock is read outside the allocation count, so the spent time includes starting
            // and stopping that count. The samples are stored after both are closed and enter
            // neither figure.
            const double start = threadMicros();
            AllocationCounter::start();
            director->mainLoop(1.f / 60.f);
            const unsigned long made = AllocationCounter::stop();
            const double spent = threadMicros() - start;
            if (spent > 1000.) ++overOneMs;
            // The first frame goes to its own list, and its allocations are dropped. It has
            // already passed the one-millisecond test above, so over_1ms covers first frames too.
            if (frame == 0) {
                firsts.push_back(spent);
                continue;
            }
            frames.push_back(spent);
            allocations += made;
            if (made != 0) ++allocatingFrames;
        }
        // Read while the battle is still on the stage, because resetDirector follows before the
        // result is used.
        const bool ended = replayEnded(battle);
        state.PauseTiming();
        director->getRecorder()->setEnabled(true);
        engine::AudioEngine::getInstance()->setRecording(true);
        resetDirector();
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the replay did not reach its end");
            break;
        }
    }
    // There is one first frame per match played, so this list's size is the match count. The floor
    // of 1 keeps the divisions below valid when no match could be made.
    const double matches = static_cast<double>(std::max<std::size_t>(firsts.size(), 1));
    const double counted = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    // Adds the first frames back in: two matches with 1500 later frames each give (3000 + 2) / 2 =
    // 1501 frames per match.
    state.counters["frames"] = static_cast<double>(frames.size() + firsts.size()) / matches;
    state.counters["first_us"] = percentile(firsts, 0.5);
    state.counters["p50_us"] = percentile(frames, 0.5);
    state.counters["p99_us"] = percentile(frames, 0.99);
    state.counters["max_us"] =
        frames.empty() ? 0. : *std::max_element(frames.begin(), frames.end());
    state.counters["over_1ms"] = static_cast<double>(overOneMs) / matches;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / counted;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / counted;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// One frame of a battle standing in a round's wait.
void BM_BattleFrameInAWait(benchmark::State& state) {
    B* battle = battleInARound(static_cast<int>(state.range(0)));
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    // Another number of items would time a different pitch. An error set before the loop keeps the
    // loop from running, so the code goes on to the ordinary teardown without measuring a frame.
    if (battle->getPitchItems().size() != 23) state.SkipWithError("not 23 pitch items");
    measureFrames(state);
    engine::Director::getInstance()->getRecorder()->setEnabled(true);
    resetDirector();
}
BENCHMARK(BM_BattleFrameInAWait)->ArgName("step")->Arg(0)->Arg(3);

// The same frame while six ball flights run (long enough to outlast the run).
void BM_BattleFrameWithFlights(benchmark::State& state) {
    B* battle = battleInARound(0);
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    constexpr float kLong = 100000.f;
    // The point has to be registered before the flights, which all name it as their target. kLong
    // is the second argument of the first four calls and the third of the two shots.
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

// Takes the same recorder setting, the same ten warm-up frames and the same measuring loop as the
// battle, so the difference between the figures is the battle's own share.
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
    // No frame is run between the lines, so the time is that of the script calls alone and not of
    // stepping what they start.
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
        // State and round index are put back in every iteration, so each one sets up from the same
        // index instead of moving on through the twelve rounds. doStep is called directly, which
        // leaves the rest of a frame out of the time.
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

// The same lines against the same battle, through a bare state that has the
// very functions the engine's states are given.
void BM_SixLinesBareLua(benchmark::State& state) {
    B* battle = battleInARound(0);
    if (battle == nullptr) {
        state.SkipWithError("the battle did not reach its first round");
        resetDirector();
        return;
    }
    // The state gets no standard libraries, only the functions registered below as globals, and
    // these must be in place before the first line runs.
    lua_State* L = luaL_newstate();
    for (const ferv::ScriptFunctionEntry& entry : ferv::scriptFunctions())
        lua_register(L, entry.name, entry.function);
    for (auto _ : state) {
        for (const char* line : kLines) {
            const std::string chunk = line;
            // Each line is compiled again on every pass, and copying it into a string is timed as
            // well. A line that fails to load is not called. The call asks for no results, so
            // lines that succeed leave nothing on the Lua stack.
            if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "line") != 0 ||
                lua_pcall(L, 0, 0, 0) != 0) {
                state.SkipWithError("a line did not run");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 6);
    lua_close(L);
    resetDirector();
}
BENCHMARK(BM_SixLinesBareLua);

// The record is serialised once and kept for the life of the process, so decoding and skipping
// read the very same bytes and neither times the writing.
const std::string& fortyRounds() {
    static const std::string bytes = Thriftserialize::serializeBinary(matchOf(40));
    return bytes;
}

void BM_DecodeFortyRounds(benchmark::State& state) {
    const std::string& bytes = fortyRounds();
    for (auto _ : state) {
        // A new result in each iteration makes every decode start from an empty record; building
        // and freeing it is part of the time.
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
        // Skipping uses up the reader's input, so each iteration needs a new reader, whose making
        // is timed too. The skip walks the fields without filling a record, which makes it the
        // floor to compare the decode with.
        auto proto = Thriftserialize::boundedReader(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(proto->skip(apache::thrift::protocol::T_STRUCT));
    }
    // The same byte count per iteration as in the decode, so the two throughputs can be compared
    // directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SkipFortyRounds);

}  // namespace
