/*
 * Drives one play-through from a world file to an exit code. The servers are started first, then
 * the resources and saves made from the world are written, and only then is the client launched,
 * so it finds all of them in place. After that one loop runs a frame at a time on virtual time and
 * looks for a reason to end. The trace is the state they share: it is installed as the library's
 * observer, and the loop reads the goal, the top screen and the failures from it.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Explorer.h"
#include "app/NativeEntry.h"
#include "app/RefusalCheck.h"
#include "app/RunnerTrace.h"
#include "app/StateSnapshot.h"
#include "app/WorldScreens.h"
#include "app/WorldSteps.h"
#include "core/state/GlobalData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/scene/ScreenSetup.h"
#include "quorvel/util/FileManager.h"
#include "screens/account/UpdatePackage.h"
#include "screens/social/ChatManager.h"
#include "tools/world/WorldFile.h"
#include "tools/world/WorldGenerator.h"

namespace kickvale {

namespace {

// The clock the virtual time starts at: a fixed date, so every run agrees.
constexpr double kStartWallSeconds = 1700000000.0;
// After the goal, the home screen's own calls are let finish for this long.
constexpr double kAfterGoalSeconds = 5.0;

}  // namespace

HeadlessRunner::HeadlessRunner(RunnerOptions options, std::string runFolder, LineSink sink)
    : options_(std::move(options)), runFolder_(std::move(runFolder)), sink_(std::move(sink)) {}

int HeadlessRunner::run() {
    const std::string resources = options_.resources.empty() ? "." : options_.resources;
    const std::string worldPath =
        options_.world.empty() ? resources + "/" + kDefaultWorldFile : options_.world;
    // The screens are checked only if the file could be read, so error holds the message of
    // whichever step failed. A bad world returns here, before the trace file is opened and an
    // earlier trace is emptied.
    world::WorldFile w;
    std::string error;
    if (!world::readWorldFile(worldPath, options_.seed, w, error) || !checkWorldScreens(w, error)) {
        sink_("kickvale-client: " + error);
        return kBadInput;
    }
    std::ofstream traceFile;
    if (!options_.trace.empty()) {
        traceFile.open(options_.trace, std::ios::trunc);
        if (!traceFile) {
            sink_("kickvale-client: --trace: cannot write " + options_.trace);
            return kBadInput;
        }
    }

    // Virtual seconds since the start of the run. The trace keeps its address, so the value that
    // step moves on is the one the trace sees.
    double now = 0.0;
    std::vector<RefusalCheck::Scripted> scripted;
    for (const world::ScriptedReply& reply : w.replies)
        scripted.push_back(RefusalCheck::Scripted{reply.serviceId, reply.result});
    RefusalCheck refusals(scripted, &StateSnapshot::ofClient);
    RunnerTrace trace(sink_, &traceFile, &now, w.goal, &refusals, replyHook_);
    // A world without taps has nothing to wait for, so its taps count as done from the start.
    trace.tapsDone = w.taps.empty();
    engine::ManualClock clock(kStartWallSeconds, 0.0);
    engine::ScopedClock virtualClock(&clock);
    engine::Random::seed(options_.seed);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(runFolder_);
    files->setDefaultResourceRootPath(resources);
    std::error_code ec;
    std::filesystem::create_directories(runFolder_, ec);
    // Made before the resources are written, because those need the base URL of the running game
    // server.
    world::WorldServers servers(w, runFolder_, ferv::GlobalData::sharedGlobalData()->getVersion());
    if (!servers.error().empty()) {
        trace.plain("kickvale-client: " + servers.error());
        return kStopped;
    }
    const std::string generated = runFolder_ + "/generated/";
    const std::string saves = QuorvelLib::FileManager::getPathInLibrary("save");
    if (!world::writeResources(w, generated, servers.game().baseUrl(), error) ||
        !QuorvelLib::FileManager::makeDir(saves) || !world::writeSaves(w, saves, error)) {
        trace.plain("kickvale-client: the run folder cannot be prepared: " + error);
        return kStopped;
    }
    // Has to be set before nativeInit, whose launch sets up the resource paths.
    QuorvelLib::ScreenSetup::s_extraResourceRoot = generated;
    // The world's packages are signed with a key made for this run alone.
    if (!servers.packageKey().empty())
        ferv::UpdatePackage::setTrustedKeyForTesting(servers.packageKey());
    QuorvelLib::ClientObserver::install(&trace);
    // Undoes the process-wide settings on every return below. It is declared after trace and
    // servers, so it is destroyed before them and the library is never left with a pointer to a
    // dead trace.
    struct Restore {
        ~Restore() {
            QuorvelLib::ClientObserver::install(nullptr);
            QuorvelLib::ScreenSetup::s_extraResourceRoot.clear();
            ferv::UpdatePackage::setTrustedKeyForTesting("");
        }
    } restore;

    // With --explore, the seeded explorer takes over once the goal is reached.
    std::unique_ptr<Explorer> explorer;
    // The setup points at servers, refusals and trace, all locals of run() declared earlier, so
    // they outlive the explorer.
    if (options_.exploreSteps > 0) {
        Explorer::Setup setup;
        setup.steps = options_.exploreSteps;
        setup.seed = options_.seed;
        setup.windowWidth = kWindowWidth;
        setup.windowHeight = kWindowHeight;
        setup.stuckSeconds = kStuckSeconds;
        setup.world = &servers.game();
        setup.refusals = &refusals;
        setup.line = [&](const std::string& text) { trace.line(text); };
        setup.afterReply = handledHook_;
        explorer = std::make_unique<Explorer>(std::move(setup));
    }

    const auto wallStart = std::chrono::steady_clock::now();
    // False as well when the director already has a GL view, so a second run in the same process
    // needs a director reset first.
    if (!nativeInit(kWindowWidth, kWindowHeight)) {
        trace.plain("kickvale-client: start-up failed");
        return kStopped;
    }
    engine::Application* app = nativeApplication();
    engine::Director* director = engine::Director::getInstance();
    const double dt = 1.0 / 60.0;

    long frames = 0;
    size_t callsWarned = 0;
    std::map<int32_t, bool> warned;
    ChatInFlight chat(servers.chat(), trace);
    // One frame. The real network and worker threads are waited for before the virtual clock
    // moves, so a slow machine costs wall time but no virtual time, and a reply does not land on a
    // different frame because of it. The clock and now advance by the same dt and must stay in
    // step.
    auto step = [&] {
        waitForCallsInFlight();
        waitForWorkerJobs();
        fenceFinishedCalls();
        chat.wait();
        clock.advance(dt);
        now += dt;
        app->runFixed(1, static_cast<float>(dt));
        ++frames;
    };
    WorldSteps steps(w, trace, refusals, servers, chat, app, director, step);
    // Services the world has no answer for got the server's default reply,
    // once their one-shot replies, if any, were used up.
    std::map<int32_t, size_t> oneShot;
    for (const world::ScriptedReply& reply : w.replies) ++oneShot[reply.serviceId];
    std::map<int32_t, size_t> callsTo;
    // Warns once per service. The count goes up only for calls the world has no standing answer
    // for: with two one-shot replies scripted, calls one and two pass as 1 <= 2 and 2 <= 2, and
    // the third gives the warning. With none scripted, the first call already does.
    auto warnUnanswered = [&] {
        // Only the calls logged since the last frame: the whole log grows
        // with the run.
        const std::vector<testserver::RecordedCall> calls = servers.game().callsSince(callsWarned);
        callsWarned += calls.size();
        for (const testserver::RecordedCall& call : calls) {
            const int32_t service = call.serviceId;
            if (service == 0 || service == kHeartbeatService || servers.game().answers(service) ||
                ++callsTo[service] <= oneShot[service] || warned[service])
                continue;
            warned[service] = true;
            trace.line("warning: the world has no reply for service " + std::to_string(service) +
                       (oneShot[service] > 0
                            ? " past its " + std::to_string(oneShot[service]) + " scripted"
                            : std::string()) +
                       "; it got the default reply (result 0)");
        }
    };

    std::string stopped;
    while (true) {
        step();
        warnUnanswered();
        // Looked at before the goal, so a reply that cannot be decoded fails the run even after
        // the goal's screen was entered.
        if (trace.undecodable) {
            stopped = "a reply could not be decoded; last call: " + trace.lastCall;
            break;
        }
        // From the goal on, the explorer alone decides when to end: both outcomes leave this
        // block, so the time limit, the stuck check and the world's steps below are not reached
        // any more.
        if (explorer != nullptr && trace.goalAt >= 0) {
            if (explorer->frame(now, &stopped)) continue;
            break;
        }
        // With the goal reached at 12.0 s, the run ends from 13.0 s on as soon as no call is in
        // flight and the chat owes nothing, and at 17.0 s in any case.
        if (trace.goalAt >= 0 &&
            (now - trace.goalAt >= kAfterGoalSeconds ||
             (now - trace.goalAt >= 1.0 && callsInFlight() == 0 && !chat.owed())))
            break;
        // Every failing exit fills stopped, since that text, and not the way the loop was left,
        // decides the exit code below.
        if (now >= options_.limitSeconds) {
            stopped = "the limit of " + std::to_string(static_cast<long>(options_.limitSeconds)) +
                      " s passed on " + trace.top + "; last call: " + trace.lastCall;
            break;
        }
        // A screen on top since 30 s ends the run at 270 s, if the limit has not passed before.
        if (now - trace.topSince >= kStuckSeconds) {
            stopped = "stuck: " + trace.top + " held " +
                      std::to_string(static_cast<long>(kStuckSeconds)) +
                      " s; last call: " + trace.lastCall;
            break;
        }
        if (!steps.play(now, &stopped)) break;
    }

    // Closed after the loop, so that checks still open are compared and reported however the run
    // ended, and ahead of the summary.
    steps.closeRefusals();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string perServer;
    for (const auto& [server, count] : trace.callsPerServer)
        perServer += (perServer.empty() ? "" : ", ") + server + " " + std::to_string(count);
    const auto& result = ferv::GlobalData::sharedGlobalData()->getGameResult();
    // The times are cut at their first non-blank character, because the padding that lines up the
    // trace's columns would leave gaps inside this sentence.
    trace.plain(
        "summary: calls " + (perServer.empty() ? std::string("none") : perServer) + "; failures " +
        std::to_string(trace.failures) + "; screens " + std::to_string(trace.screens) +
        "; frames " + std::to_string(frames) + "; virtual " +
        RunnerTrace::seconds(now).substr(RunnerTrace::seconds(now).find_first_not_of(' ')) +
        " s; wall " +
        RunnerTrace::seconds(wall).substr(RunnerTrace::seconds(wall).find_first_not_of(' ')) +
        " s; score " + std::to_string(result.Score0) + "-" + std::to_string(result.Score1));
    if (explorer != nullptr)
        for (const std::string& text : explorer->summary()) trace.plain(text);
    // The chat's sockets end with the run, so their network threads are
    // joined before the servers stop and the process ends.
    ferv::ChatManager::sharedChatManager()->reset();
    // The summary is already out at this point, so a stopped run reports its counts too.
    if (!stopped.empty()) {
        trace.plain("kickvale-client: stopped: " + stopped);
        return kStopped;
    }
    if (explorer != nullptr) {
        trace.plain("kickvale-client: explored " + std::to_string(options_.exploreSteps) +
                    " steps, ok");
        return kReachedGoal;
    }
    trace.plain("kickvale-client: " + w.goal.screen + " reached" +
                (w.goal.after.empty() ? std::string() : " after " + w.goal.after) + ", ok");
    return kReachedGoal;
}

}  // namespace kickvale
