// The chat screen under a steady stream of messages, beside the bare
// bounded decode of the same frames.
//
// 1,000 world messages of other users reach an open chat screen at 50 a
// second of frame time over a real loopback socket. Only the frames that
// deliver a message are measured: their time (p50, p95, p99), the heap
// allocations of the main thread per message and the writes of the saved
// indexes (at most one per two seconds, and one on close).
//
// A burst of 20,000 world messages sent at once: every frame until the last
// is shown is measured (the longest, p99, how many frames it took), with
// the most rows a list held and the growth of the resident memory.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include "bench/support/AllocationCounter.h"
#include "core/state/GlobalData.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Recorder.h"
#include "engine/Scheduler.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/LayoutLoader.h"
#include "screens/social/ChatManager.h"
#include "screens/social/MenuChat.h"
#include "tools/testserver/ChatServer.h"

namespace {

namespace ks = kickvale::structs;

constexpr int kMessages = 1000;
// A message is due every 0.02 seconds while a frame lasts about 0.0167, so five messages are
// spread over six frames.
constexpr double kInterval = 1.0 / 50.0;
constexpr float kFrame = 1.f / 60.f;

// Kept at file level because the saver is a plain function with no state of its own. The stream
// benchmark sets it to zero at the start of each pass.
int g_configWrites = 0;
void countWrite() { ++g_configWrites; }

// Ids run from 1001 to 2000 and senders from 500 to 506, none of them the user id 1 that
// prepareEngine sets. Message 10 comes from user 503, named player3.
std::vector<std::string> makeFrames() {
    std::vector<std::string> frames;
    for (int i = 1; i <= kMessages; ++i) {
        ks::ChatRequest frame;
        frame.__set_ReqType(ks::REQ_TYPE::REQ_MESSAGE);
        frame.__set_MessageType(ks::MSG_TYPE::MT_GLOBAL);
        frame.__set_MessageId(1000 + i);
        frame.__set_Message("A chat message of moderate length, number " + std::to_string(i));
        frame.ClientInfo.__set_UserId(500 + i % 7);
        frame.ClientInfo.__set_UserName("player" + std::to_string(i % 7));
        frame.ClientInfo.__set_Level(20);
        frame.ClientInfo.__set_Profile("p1.png");
        frames.push_back(Thriftserialize::serializeBinary(frame));
    }
    return frames;
}

// Works on its own copy, since sorting would disturb the caller's order. The index is rounded down
// without interpolation: for 1,000 values, p = 0.99 gives 989.01 and so element 989. The empty
// check also keeps size() - 1 from wrapping round.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// Starts from an empty scene stack and a reset director, as both are shared between benchmarks.
// The recorder is switched off here and stays off until finishChat.
engine::Director* prepareEngine() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    QuorvelLib::Director::s_sceneStack.clear();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(KV_SOURCE_DIR "/");
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    ferv::GlobalData::sharedGlobalData()->getUserbase().__set_Id(1);
    director->getRecorder()->setEnabled(false);
    return director;
}

// Has to run before openScreen, so that the address and the counting saver are in place when the
// screen opens its socket.
ferv::ChatManager* prepareChat(const testserver::ChatServer& server) {
    ferv::ChatManager* chat = ferv::ChatManager::sharedChatManager();
    chat->setWSUrl(server.url());
    chat->setConfigSaver(&countWrite);
    return chat;
}

// The chat screen on top, its socket open and a few frames run.
ferv::MenuChat* openScreen(const testserver::ChatServer& server) {
    engine::Director* director = engine::Director::getInstance();
    ferv::MenuChat* screen = ferv::MenuChat::create();
    QuorvelLib::Director::runWithScene(screen);
    // Frames must keep running while the connection is made. The wait ends once the server has
    // seen a socket, or after 2,000 rounds of at least a millisecond each.
    for (int i = 0; i < 2000 && server.openedCount() == 0; ++i) {
        director->mainLoop(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 5; ++i) director->mainLoop(kFrame);
    return screen;
}

// Undoes prepareChat and the recorder setting of prepareEngine. It empties the chat state too, so
// counters that read the chat must be filled in before this call.
void finishChat(ferv::ChatManager* chat) {
    chat->reset();
    chat->setWSUrl("");
    chat->setConfigSaver(nullptr);
    engine::Director::getInstance()->getRecorder()->setEnabled(true);
}

void BM_ChatScreenStream(benchmark::State& state) {
    engine::Director* director = prepareEngine();
    const std::vector<std::string> payloads = makeFrames();
    testserver::ChatServer server;
    ferv::ChatManager* chat = prepareChat(server);

    // Frame time, so the writes of the indexes follow the 50 messages a second.
    engine::ManualClock frameClock(1700000000.0, 1000.0);
    // The manual clock moves only through advance(), so time seen through it follows the frames
    // and not the speed of the machine.
    engine::ScopedClock scopedClock(&frameClock);
    std::vector<double> frameMicros;
    unsigned long allocations = 0;
    for (auto _ : state) {
        chat->reset();
        chat->setGlobalMsgList({});
        // The figures start again in each pass, so the counters after the loop describe the last
        // one.
        g_configWrites = 0;
        frameMicros.clear();
        allocations = 0;
        openScreen(server);
        double clock = 0.0;
        double due = 0.0;
        int sent = 0;
        while (sent < kMessages) {
            clock += kFrame;
            frameClock.advance(kFrame);
            // Both times start at zero, so the first frame sends at once and due becomes 0.02. The
            // second frame, at 0.033, sends as well. The clock gains less per frame than due gains
            // per message, so about every sixth frame finds nothing due and runs unmeasured.
            if (clock < due) {
                director->mainLoop(kFrame);
                continue;
            }
            testserver::ChatFrame frame;
            frame.bytes = payloads[static_cast<size_t>(sent)];
            server.push(frame);
            ++sent;
            due += kInterval;
            // The wait for the network is not part of the frame.
            engine::Scheduler* scheduler = director->getScheduler();
            // Waits until the network side has queued work for the main thread, so the measured
            // frame has a message to deliver. It gives up after 20,000 sleeps, at least one second
            // in all, and runs the frame anyway.
            for (int spin = 0; spin < 20000 && scheduler->pendingMainThreadFunctions() == 0; ++spin)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            const auto start = std::chrono::steady_clock::now();
            AllocationCounter::start();
            director->mainLoop(kFrame);
            // Counting stops before the time is stored, so growth of frameMicros is not taken for
            // an allocation of the chat screen.
            allocations += AllocationCounter::stop();
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        // The screen is taken down inside the pass, before config_writes is read.
        QuorvelLib::Director::s_sceneStack.clear();
        director->reset();
    }
    state.counters["p50_us"] = percentile(frameMicros, 0.50);
    state.counters["p95_us"] = percentile(frameMicros, 0.95);
    state.counters["p99_us"] = percentile(frameMicros, 0.99);
    state.counters["allocs_per_message"] =
        static_cast<double>(allocations) / static_cast<double>(kMessages);
    state.counters["config_writes"] = g_configWrites;
    finishChat(chat);
}

// A single pass already delivers 1,000 messages over some 20 seconds of frame time, and the
// percentiles come from its frames.
BENCHMARK(BM_ChatScreenStream)->Iterations(1)->Unit(benchmark::kMillisecond);

// The second number in statm is the resident size in pages. With 4096-byte pages, 1,000 pages give
// 4,000 KB. If the file cannot be read, the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr int kBurst = 20000;

// Processor time of the calling thread alone, so sleeping and waiting do not count. 2 seconds and
// 500,000 nanoseconds give 2,000,500 microseconds.
double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void BM_ChatScreenBurst(benchmark::State& state) {
    engine::Director* director = prepareEngine();
    // Declared before the server and so destroyed after it, which matters because the flood
    // callback below holds a reference to it.
    const std::vector<std::string> payloads = makeFrames();
    testserver::ChatServer server;
    ferv::ChatManager* chat = prepareChat(server);
    engine::ManualClock frameClock(1700000000.0, 1000.0);
    engine::ScopedClock scopedClock(&frameClock);

    std::vector<double> frameMicros;
    std::vector<double> frameCpuMicros;
    size_t mostRows = 0;
    long residentGrowth = 0;
    for (auto _ : state) {
        chat->reset();
        chat->setGlobalMsgList({});
        frameMicros.clear();
        frameCpuMicros.clear();
        mostRows = 0;
        ferv::MenuChat* screen = openScreen(server);
        // The list belongs to the screen, so this pointer must not be used once the scene stack is
        // cleared at the end of the pass.
        auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstWorld");
        // Taken with the screen already open, so the growth covers the burst and not the loading
        // of the screen.
        const long residentBefore = residentKb();
        server.flood(kBurst, [&payloads](int n) {
            // The ids go on past the stored frames' own.
            ks::ChatRequest frame;
            // The 1,000 stored frames are used in turn, message 1,234 taking payload 234. Each is
            // decoded to receive a new id and encoded again, which gives the burst distinct ids
            // from 100000 to 119999.
            Thriftserialize::deserializeBinary(payloads[static_cast<size_t>(n) % payloads.size()],
                                               &frame);
            frame.__set_MessageId(100000 + n);
            testserver::ChatFrame out;
            out.bytes = Thriftserialize::serializeBinary(frame);
            return out;
        });
        engine::Scheduler* scheduler = director->getScheduler();
        // The burst is over when the newest message held has the last id, 119999. The empty check
        // has to come first, since back() needs at least one element.
        while (chat->getGlobalMsgList().empty() ||
               chat->getGlobalMsgList().back().MessageId != 100000 + kBurst - 1) {
            frameClock.advance(kFrame);
            // The wait for the network is not part of the frame.
            for (int spin = 0; spin < 20000 && scheduler->pendingMainThreadFunctions() == 0; ++spin)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            const auto start = std::chrono::steady_clock::now();
            // Read just inside the wall-clock interval. The two figures of a frame differ by the
            // time the main thread was waiting or not scheduled.
            const double cpuStart = threadCpuMicros();
            director->mainLoop(kFrame);
            frameCpuMicros.push_back(threadCpuMicros() - cpuStart);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
            // Sampled after each frame, outside the timing, so it is the most rows present at the
            // end of a frame.
            mostRows =
                std::max(mostRows, static_cast<size_t>(list->getItemContainer()->getItemsCount()));
        }
        // Measured before the screen is taken down, while the list and the held messages still
        // occupy memory.
        residentGrowth = residentKb() - residentBefore;
        QuorvelLib::Director::s_sceneStack.clear();
        director->reset();
    }
    // max_element on an empty range returns end(), which must not be read, hence the 0.0.
    state.counters["longest_frame_us"] =
        frameMicros.empty() ? 0.0 : *std::max_element(frameMicros.begin(), frameMicros.end());
    state.counters["p99_us"] = percentile(frameMicros, 0.99);
    // The main thread's own time, without what other processes took from it.
    state.counters["longest_frame_cpu_us"] =
        frameCpuMicros.empty() ? 0.0
                               : *std::max_element(frameCpuMicros.begin(), frameCpuMicros.end());
    state.counters["p99_cpu_us"] = percentile(frameCpuMicros, 0.99);
    state.counters["frames"] = static_cast<double>(frameMicros.size());
    state.counters["most_rows"] = static_cast<double>(mostRows);
    // How many of the 20,000 messages the manager still holds. It has to be read before finishChat
    // resets the chat.
    state.counters["held"] = static_cast<double>(chat->getGlobalMsgList().size());
    state.counters["resident_growth_kb"] = static_cast<double>(residentGrowth);
    finishChat(chat);
}

BENCHMARK(BM_ChatScreenBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor for the chat screen's figures: the same frames are decoded with no socket, screen or
// list. Building the payloads stays outside the loop.
void BM_BareChatDecode(benchmark::State& state) {
    const std::vector<std::string> payloads = makeFrames();
    unsigned long allocations = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        for (const std::string& bytes : payloads) {
            ks::ChatRequest request;
            Thriftserialize::deserializeFresh(&request,
                                              reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
            benchmark::DoNotOptimize(request);
        }
        allocations += AllocationCounter::stop();
    }
    // The sum covers all passes, so kAvgIterations divides it by their number: 30,000 allocations
    // over 10 passes of 1,000 messages come out as 3 per message, comparable with the stream
    // benchmark's counter.
    state.counters["allocs_per_message"] = benchmark::Counter(
        static_cast<double>(allocations) / kMessages, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_BareChatDecode);

}  // namespace
