// Wire-to-handler latency of a call over loopback with the client's 60 Hz
// frame loop, beside a bare libcurl POST on a reused handle. The round trip
// of the first is bounded by the frame: a reply is handed over at the next
// frame after it arrives.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include "engine/Director.h"
#include "getUserBase_types.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpSolver.h"
#include "tools/testserver/GameServer.h"
#include "tools/testserver/Reply.h"

namespace {

using Clock = std::chrono::steady_clock;

// Either outcome sets done, so a wait on it ends after a failure too; failed then tells the two
// apart.
class LatencySolver : public QuorvelLib::HttpSolver {
public:
    void solveFinished(HttpResponce*) override { done = true; }
    void solveFailed(HttpResponce*) override {
        done = true;
        failed = true;
    }
    bool done = false;
    bool failed = false;
};

// Takes its own copy, so the caller's samples keep their order. p runs from 0 to 1 and is scaled
// to the last index, with 0.5 added to round to the nearest: ten samples give 4.5 + 0.5 = 5 for p
// = 0.50, the sixth smallest, and 8.91 + 0.5 = 9.41, so index 9, for p = 0.99. The empty case must
// return first, because size() - 1 would wrap around.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Shared by the two benchmarks that report a connection count, so both meet the same server
// limits.
testserver::LoopbackServer::Limits benchLimits() {
    testserver::LoopbackServer::Limits limits;
    limits.keepAliveSeconds = 5;
    return limits;
}

void BM_CallWireToHandlerAt60Hz(benchmark::State& state) {
    testserver::GameServer server(benchLimits());
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    manager->attachToScheduler();
    engine::Director* director = engine::Director::getInstance();
    const auto frame = std::chrono::microseconds(16667);
    kickvale::transport::getUserBase::Request request;
    request.UserId = 1;
    std::vector<double> wireToHandlerMs;
    std::vector<double> roundTripMs;
    size_t index = 0;
    // Frame deadlines are absolute and carry over from call to call. The time mainLoop takes
    // therefore does not stretch the frame period, and after a late frame sleep_until returns at
    // once until the schedule is caught up.
    auto nextFrame = Clock::now();
    for (auto _ : state) {
        LatencySolver solver;
        auto sent = Clock::now();
        solver.registerHttpResponce(manager->sendBinaryRequest(17, server.urlFor(17), 0, request));
        while (!solver.done) {
            nextFrame += frame;
            std::this_thread::sleep_until(nextFrame);
            director->mainLoop(1.0f / 60.0f);
            // Polled after the frame has run; the solver callbacks set done, which ends the loop.
            solver.checkHttpResponces();
        }
        auto handled = Clock::now();
        if (solver.failed) {
            state.SkipWithError("call failed");
            break;
        }
        // The handler may run before the server has listed the call, so wait for index + 1 entries
        // before reading entry index. The server is local to this run, so its first call is entry
        // 0.
        if (!server.waitForCalls(index + 1, std::chrono::seconds(5))) break;
        auto answered = server.calls()[index].receivedAt;
        ++index;
        wireToHandlerMs.push_back(
            std::chrono::duration<double, std::milli>(handled - answered).count());
        roundTripMs.push_back(std::chrono::duration<double, std::milli>(handled - sent).count());
        // UseManualTime reports this value, in seconds. It stops at handled, so the wait for the
        // server's record above is left out.
        state.SetIterationTime(std::chrono::duration<double>(handled - sent).count());
    }
    state.counters["wire_to_handler_p50_ms"] = percentile(wireToHandlerMs, 0.50);
    state.counters["wire_to_handler_p99_ms"] = percentile(wireToHandlerMs, 0.99);
    state.counters["round_trip_p50_ms"] = percentile(roundTripMs, 0.50);
    state.counters["round_trip_p99_ms"] = percentile(roundTripMs, 0.99);
    // Every call after the first rides the client's kept connection.
    state.counters["connections"] = static_cast<double>(server.connectionCount());
    // A second connection would add its setup time to the samples, so the run is reported as an
    // error.
    if (server.connectionCount() > 1) state.SkipWithError("a call opened a new connection");
}
BENCHMARK(BM_CallWireToHandlerAt60Hz)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory of the process now, in bytes.
double residentBytes() {
    // statm counts in pages, with the total size first and the resident size second. 2560 resident
    // pages of 4096 bytes give 10485760 bytes. If the file can't be opened or parsed, the result
    // is 0.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0.0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))
                     : 0.0;
}

// A call whose reply never ends: what it costs the process in memory before
// the call cap ends it, and the longest main-thread step while it runs and is
// handed over (nothing of the body may be copied there).
void BM_EndlessReplyCost(benchmark::State& state) {
    testserver::GameServer server;
    // A manager of its own, not the shared one: dispatchFrame is called by hand below, so a timed
    // step holds that call and no other frame work.
    QuorvelLib::HttpManager manager;
    kickvale::transport::getUserBase::Request request;
    request.UserId = 1;
    double growthMb = 0.0;
    double longestStepMs = 0.0;
    for (auto _ : state) {
        server.script(17, testserver::Reply::endless());
        const double before = residentBytes();
        double peak = before;
        const long long id = manager.sendBinaryRequest(17, server.urlFor(17), 0, request);
        // The shared pointer keeps the record readable for the state checks, whoever else lets go
        // of it.
        std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
        while (record->getstate() == HttpResponceStatePending) {
            const auto start = Clock::now();
            manager.dispatchFrame();
            longestStepMs =
                std::max(longestStepMs,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Sampled after the step's time is taken, so reading /proc does not count toward it.
            // Samples are at least a millisecond apart, so a shorter spike can be missed.
            peak = std::max(peak, residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (record->getstate() != HttpResponceStateFailed) state.SkipWithError("reply accepted");
        manager.popResponce(id);
        // peak starts at before, so growth is never negative; the largest of the iterations is
        // kept.
        growthMb = std::max(growthMb, (peak - before) / (1024.0 * 1024.0));
    }
    state.counters["rss_growth_mb"] = growthMb;
    state.counters["longest_main_thread_step_ms"] = longestStepMs;
}
BENCHMARK(BM_EndlessReplyCost)->Unit(benchmark::kMillisecond)->Iterations(3);

// libcurl treats any count other than the full size as a write error and aborts the transfer.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_BareCurlPostReusedHandle(benchmark::State& state) {
    testserver::GameServer server(benchLimits());
    QuorvelLib::HttpManager::sharedHttpManager();  // initialises libcurl once
    CURL* easy = curl_easy_init();
    kickvale::transport::getUserBase::Request request;
    request.UserId = 1;
    std::string body = Thriftserialize::serializeBinary(request);
    std::string url = server.urlFor(17);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so body must outlive every transfer. The size is
    // set explicitly because a binary body may hold zero bytes, where strlen would stop.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    std::vector<double> roundTripMs;
    for (auto _ : state) {
        auto start = Clock::now();
        // The handle keeps its options and its open connection between transfers.
        if (curl_easy_perform(easy) != CURLE_OK) {
            state.SkipWithError("transfer failed");
            break;
        }
        roundTripMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    curl_easy_cleanup(easy);
    state.counters["round_trip_p50_ms"] = percentile(roundTripMs, 0.50);
    state.counters["round_trip_p99_ms"] = percentile(roundTripMs, 0.99);
    state.counters["connections"] = static_cast<double>(server.connectionCount());
}
BENCHMARK(BM_BareCurlPostReusedHandle)->Unit(benchmark::kMicrosecond);

}  // namespace
