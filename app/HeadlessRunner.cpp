#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include <cxxabi.h>

#include "app/Explorer.h"
#include "app/NativeEntry.h"
#include "app/RefusalCheck.h"
#include "app/ScreenControls.h"
#include "app/StateSnapshot.h"
#include "app/WorldScreens.h"
#include "core/state/GlobalData.h"
#include "engine/Application.h"
#include "engine/ClippingNode.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "idl/calls/CallManifest.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/ZelkScrollView.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkScrollable.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/scene/ScreenSetup.h"
#include "quorvel/util/FileManager.h"
#include "screens/account/UpdatePackage.h"
#include "screens/social/ChatManager.h"
#include "tools/world/WorldFile.h"
#include "tools/world/WorldGenerator.h"
#include "userVisitLog_types.h"

namespace kickvale {

namespace {

using Change = QuorvelLib::ClientObserver::Change;

constexpr int kHeartbeatService = 1500;
constexpr int kVisitLogService = 80000;
constexpr int32_t kUndecodableStep = -2048;
// The clock the virtual time starts at: a fixed date, so every run agrees.
constexpr double kStartWallSeconds = 1700000000.0;
// After the goal, the home screen's own calls are let finish for this long.
constexpr double kAfterGoalSeconds = 5.0;
// A tap waits this long for the screen's touch to come on.
constexpr double kTouchGraceSeconds = 1.0;
// A tap comes once the screen has stood ready this long, as a user's would:
// a reply's rows and fades take a few frames to settle.
constexpr double kSettleSeconds = 0.25;
// A control the screen shows later (after its entry, a count-up) is waited
// for this long.
constexpr double kControlWaitSeconds = 30.0;
// Real time the chat server is given to see a closing handshake, and a
// failed transfer to come in once its time-out has passed.
constexpr auto kReplyWait = std::chrono::seconds(5);

const char* changeName(Change change) {
    switch (change) {
        case Change::Push:
            return "push";
        case Change::Replace:
            return "replace";
        case Change::Pop:
            return "pop";
    }
    return "?";
}

const char* hostName(CallHost host) {
    switch (host) {
        case CallHost::Login:
            return "login";
        case CallHost::Account:
            return "account";
        case CallHost::Game:
            return "game";
    }
    return "?";
}

// "service 3002" names service 3002; other keys (downloads, pictures) have
// no service.
int serviceOf(const std::string& nameKey) {
    static const std::string prefix = "service ";
    if (nameKey.compare(0, prefix.size(), prefix) != 0) return 0;
    return std::atoi(nameKey.c_str() + prefix.size());
}

// What a call is: "3002 autoLogin server=login"; a request without a
// service by its name key and the path of its URL.
std::string describe(const std::string& nameKey, const std::string& url, std::string* server) {
    const int service = serviceOf(nameKey);
    if (const CallEntry* entry = service != 0 ? CallManifest::shared().find(service) : nullptr) {
        *server = hostName(entry->host);
        return std::to_string(service) + " " + entry->pathName + " server=" + *server;
    }
    // A download by its address alone: its name key holds a local path.
    *server = "download";
    const size_t scheme = url.find("://");
    const size_t path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    return "download " + (path == std::string::npos ? url : url.substr(path)) + " server=download";
}

// The result code every reply begins with: field 1, a byte.
bool replyResult(const std::vector<unsigned char>& body, int* result) {
    if (body.size() < 4 || body[0] != 3 || body[1] != 0 || body[2] != 1) return false;
    *result = static_cast<int8_t>(body[3]);
    return true;
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.3f", value);
    return text;
}

// The lines of a play-through, stamped with the virtual time.
class Trace : public QuorvelLib::ClientObserver {
public:
    Trace(const HeadlessRunner::LineSink& sink, std::ofstream* file, const double* now,
          const world::Goal& goal, RefusalCheck* refusals, const HeadlessRunner::ReplyHook& hook)
        : sink_(sink), file_(file), now_(now), goal_(goal), refusals_(refusals), hook_(hook) {}

    void line(const std::string& text) {
        const std::string stamped = seconds(*now_) + " " + text;
        sink_(stamped);
        if (file_ != nullptr && file_->is_open()) *file_ << stamped << "\n" << std::flush;
    }
    // A line without time: the summary.
    void plain(const std::string& text) {
        sink_(text);
        if (file_ != nullptr && file_->is_open()) *file_ << text << "\n" << std::flush;
    }

    void sceneEntered(QuorvelLib::Scene* scene, Change change, size_t depth) override {
        const std::string name = screenName(scene);
        line("screen " + name + " " + changeName(change) + " depth=" + std::to_string(depth));
        ++screens;
        top = name;
        topSince = *now_;
        if (name == goal_.after) afterSeen = true;
        if (tapsDone && (afterSeen || goal_.after.empty()) && name == goal_.screen && goalAt < 0)
            goalAt = *now_;
    }

    void callSent(const std::string& nameKey, const std::string& url, int client, long long,
                  const std::string& body) override {
        std::string server;
        std::string text = "call " + describe(nameKey, url, &server);
        text += " queue=" + std::to_string(client);
        if (serviceOf(nameKey) == kVisitLogService) {
            transport::userVisitLog::Request visit;
            if (Thriftserialize::deserializeFresh(&visit,
                                                  reinterpret_cast<const uint8_t*>(body.data()),
                                                  static_cast<int>(body.size()))) {
                text += " step=" + std::to_string(visit.Step);
                if (visit.Step == kUndecodableStep) undecodable = true;
            }
        }
        ++callsPerServer[server];
        lastCall = text.substr(5);
        line(text);
    }

    void replyHandedOver(const HttpResponce& reply, long long id, bool finished) override {
        std::string server;
        std::string text = "reply " + describe(reply.getNameKey(), reply.getUrl(), &server);
        const int service = serviceOf(reply.getNameKey());
        int result = 0;
        if (!finished) {
            text += " failed";
            ++failures;
        } else if (service != kHeartbeatService && replyResult(reply.getBody(), &result)) {
            text += " result=" + std::to_string(result);
        } else {
            text += " ok";
        }
        line(text);
        refusals_->replyHandedOver(id, service, finished, result);
        if (finished && hook_) hook_(service, result);
    }
    void replyHandled(const HttpResponce&, long long id) override { refusals_->replyHandled(id); }

    void hotFixScriptRun(const std::string& path) override { line("hot-fix script run " + path); }
    void socketEvent(const std::string& what) override {
        line("socket " + what);
        if (what == "sent register") {
            registerSentAt = *now_;
        } else if (what.rfind("received register", 0) == 0 || what == "closed") {
            registerSentAt = -1.0;
        }
    }

    std::map<std::string, int> callsPerServer;
    int failures = 0;
    int screens = 0;
    std::string top = "none";
    double topSince = 0.0;
    bool afterSeen = false;
    // Set by the runner once the world's last tap is made.
    bool tapsDone = false;
    double goalAt = -1.0;
    bool undecodable = false;
    // The last call sent, without the word "call".
    std::string lastCall = "none";
    // When the chat's register went out, until its answer came; -1 without one.
    double registerSentAt = -1.0;

private:
    const HeadlessRunner::LineSink& sink_;
    std::ofstream* file_;
    const double* now_;
    const world::Goal& goal_;
    RefusalCheck* refusals_;
    const HeadlessRunner::ReplyHook& hook_;
};

// The index-th control below node wired to callback that is shown and
// reachable, in the order the tree is drawn; null when there are fewer.
engine::Node* wiredControl(engine::Node* node, const std::string& callback, int* index) {
    if (node == nullptr || !node->isVisible()) return nullptr;
    if (node->getWiredCallback() == callback &&
        reachable(node, HeadlessRunner::kWindowWidth, HeadlessRunner::kWindowHeight) &&
        (*index)-- == 0)
        return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = wiredControl(child, callback, index)) return found;
    return nullptr;
}

// The text box of that member name that is shown: the screen's own, or one
// of a layout the screen shows inside it (a tab's content), in the order
// the tree is drawn; null when there is none.
QuorvelLib::ZelkTextEditBox* shownTextBox(engine::Node* node, const std::string& name) {
    if (node == nullptr || !node->isVisible()) return nullptr;
    if (auto* container = dynamic_cast<QuorvelLib::NodeContainer*>(node)) {
        auto* box = container->getControlByName<QuorvelLib::ZelkTextEditBox>(name);
        if (box != nullptr && box->isVisible() && box->hasVisibleParents()) return box;
    }
    for (engine::Node* child : node->getChildren())
        if (QuorvelLib::ZelkTextEditBox* box = shownTextBox(child, name)) return box;
    return nullptr;
}

// Calls whose transfer still runs; finished ones only wait for a frame.
int callsInFlight() {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    int running = 0;
    for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c) {
        HttpWorkerClient& client = manager->getClient(c);
        running += client.getOutstandingCount() - client.getFinishedCount();
    }
    return running;
}

// Waits in real time, before a frame, while a transfer runs: virtual time
// then never passes a client's time-out while its transfer is still out, on
// any machine. Each transfer gets as long as its client's own time-out (and
// a moment more for the failure to come in), measured from when the one
// before it ended.
void waitForCallsInFlight() {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    auto since = std::chrono::steady_clock::now();
    int before = -1;
    for (;;) {
        int running = 0;
        long limitMs = 0;
        for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c) {
            HttpWorkerClient& client = manager->getClient(c);
            const int own = client.getRunningCount();
            if (own <= 0) continue;
            running += own;
            limitMs = std::max(limitMs, client.getTotalTimeoutMs());
        }
        if (running == 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (running != before) {
            before = running;
            since = now;
        }
        if (now - since > std::chrono::milliseconds(limitMs) + kReplyWait) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

HeadlessRunner::HeadlessRunner(RunnerOptions options, std::string runFolder, LineSink sink)
    : options_(std::move(options)), runFolder_(std::move(runFolder)), sink_(std::move(sink)) {}

int HeadlessRunner::run() {
    const std::string resources = options_.resources.empty() ? "." : options_.resources;
    const std::string worldPath =
        options_.world.empty() ? resources + "/" + kDefaultWorldFile : options_.world;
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

    double now = 0.0;
    std::vector<RefusalCheck::Scripted> scripted;
    for (const world::ScriptedReply& reply : w.replies)
        scripted.push_back(RefusalCheck::Scripted{reply.serviceId, reply.result});
    RefusalCheck refusals(scripted, &StateSnapshot::ofClient);
    Trace trace(sink_, &traceFile, &now, w.goal, &refusals, replyHook_);
    trace.tapsDone = w.taps.empty();
    engine::ManualClock clock(kStartWallSeconds, 0.0);
    engine::ScopedClock virtualClock(&clock);
    engine::Random::seed(options_.seed);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(runFolder_);
    files->setDefaultResourceRootPath(resources);
    std::error_code ec;
    std::filesystem::create_directories(runFolder_, ec);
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
    QuorvelLib::ScreenSetup::s_extraResourceRoot = generated;
    // The world's packages are signed with a key made for this run alone.
    if (!servers.packageKey().empty())
        ferv::UpdatePackage::setTrustedKeyForTesting(servers.packageKey());
    QuorvelLib::ClientObserver::install(&trace);
    struct Restore {
        ~Restore() {
            QuorvelLib::ClientObserver::install(nullptr);
            QuorvelLib::ScreenSetup::s_extraResourceRoot.clear();
            ferv::UpdatePackage::setTrustedKeyForTesting("");
        }
    } restore;

    // With --explore, the seeded explorer takes over once the goal is reached.
    std::unique_ptr<Explorer> explorer;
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
    if (!nativeInit(kWindowWidth, kWindowHeight)) {
        trace.plain("kickvale-client: start-up failed");
        return kStopped;
    }
    engine::Application* app = nativeApplication();
    engine::Director* director = engine::Director::getInstance();
    const double dt = 1.0 / 60.0;

    long frames = 0;
    size_t nextTap = 0;
    double tapReadySince = -1.0;
    // A refusal's check ends where the user's next step starts.
    auto closeRefusals = [&] {
        for (const std::string& line : refusals.close()) trace.line(line);
    };
    auto stepDone = [&] {
        ++nextTap;
        trace.tapsDone = nextTap >= w.taps.size();
        tapReadySince = -1.0;
    };
    size_t callsWarned = 0;
    std::map<int32_t, bool> warned;
    auto step = [&] {
        waitForCallsInFlight();
        clock.advance(dt);
        now += dt;
        app->runFixed(1, static_cast<float>(dt));
        ++frames;
    };
    // Services the world has no answer for got the server's default reply,
    // once their one-shot replies, if any, were used up.
    std::map<int32_t, size_t> oneShot;
    for (const world::ScriptedReply& reply : w.replies) ++oneShot[reply.serviceId];
    std::map<int32_t, size_t> callsTo;
    auto warnUnanswered = [&] {
        const std::vector<testserver::RecordedCall> calls = servers.game().calls();
        for (; callsWarned < calls.size(); ++callsWarned) {
            const int32_t service = calls[callsWarned].serviceId;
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

    double chatBusySince = -1.0;
    std::string stopped;
    while (true) {
        step();
        warnUnanswered();
        if (trace.undecodable) {
            stopped = "a reply could not be decoded; last call: " + trace.lastCall;
            break;
        }
        if (explorer != nullptr && trace.goalAt >= 0) {
            if (explorer->frame(now, callsInFlight(), &stopped)) continue;
            break;
        }
        if (trace.goalAt >= 0 && (now - trace.goalAt >= kAfterGoalSeconds ||
                                  (now - trace.goalAt >= 1.0 && callsInFlight() == 0)))
            break;
        if (now >= options_.limitSeconds) {
            stopped = "the limit of " + std::to_string(static_cast<long>(options_.limitSeconds)) +
                      " s passed on " + trace.top + "; last call: " + trace.lastCall;
            break;
        }
        if (now - trace.topSince >= kStuckSeconds) {
            stopped = "stuck: " + trace.top + " held " +
                      std::to_string(static_cast<long>(kStuckSeconds)) +
                      " s; last call: " + trace.lastCall;
            break;
        }
        QuorvelLib::Scene* top = QuorvelLib::Director::getCurrentScene();
        // A goal screen already on top once the last tap is made counts too.
        if (trace.tapsDone && trace.goalAt < 0 && top != nullptr &&
            screenName(top) == w.goal.screen && (trace.afterSeen || w.goal.after.empty()))
            trace.goalAt = now;
        if (nextTap >= w.taps.size()) continue;
        const world::Tap& tap = w.taps[nextTap];
        // A chat socket still connecting, or its register still unanswered,
        // holds the step as a call in flight does, for a while.
        const bool chatBusy =
            ferv::ChatManager::sharedChatManager()->getInConnecting() || trace.registerSentAt >= 0;
        if (!chatBusy)
            chatBusySince = -1.0;
        else if (chatBusySince < 0)
            chatBusySince = now;
        const bool registering = chatBusy && now - chatBusySince < kControlWaitSeconds;
        const bool ready =
            top != nullptr && screenName(top) == tap.screen && director->getRunningScene() == top &&
            !QuorvelLib::Director::isInTransition() && callsInFlight() == 0 && !registering &&
            (!tap.afterTimeline || top->getCurrentActionId() == -1 || top->isCompleted());
        if (!ready) {
            tapReadySince = -1.0;
            continue;
        }
        if (tapReadySince < 0) tapReadySince = now;
        if (now - tapReadySince < kSettleSeconds) continue;
        if (!director->isTouchEnabled()) {
            if (now - tapReadySince < kTouchGraceSeconds) continue;
            stopped = "the tap on \"" + tap.callback + "\" of " + tap.screen +
                      " missed: the screen's touch is off";
            break;
        }
        if (tap.background) {
            closeRefusals();
            trace.line("background on " + tap.screen);
            testserver::ChatServer* chat = servers.chat();
            const int closedBefore = chat != nullptr ? chat->closedByClientCount() : 0;
            const bool chatOpen = ferv::ChatManager::sharedChatManager()->isConnected();
            app->enterBackground();
            // A paused client hands nothing over; the chat server sees the
            // closing handshake on its own thread.
            if (chat != nullptr && chatOpen) {
                if (testserver::ChatServer::waitFor(
                        [&] { return chat->closedByClientCount() > closedBefore; }, kReplyWait))
                    trace.line("socket closed, as the chat server saw it");
                else
                    trace.line("socket left open in the background");
            }
            stepDone();
            continue;
        }
        if (!tap.control.empty()) {
            QuorvelLib::ZelkTextEditBox* box = shownTextBox(top, tap.control);
            if (box == nullptr) {
                if (now - tapReadySince < kControlWaitSeconds) continue;
                stopped = "typing into \"" + tap.control + "\" of " + tap.screen +
                          " missed: no such text box is shown";
                break;
            }
            closeRefusals();
            trace.line("type into " + tap.control + " on " + tap.screen);
            box->setText(tap.text);
            stepDone();
            continue;
        }
        int index = tap.index;
        engine::Node* control = wiredControl(top, tap.callback, &index);
        if (control == nullptr) {
            if (now - tapReadySince < kControlWaitSeconds) continue;
            stopped = "the tap on \"" + tap.callback + "\" of " + tap.screen +
                      " missed: no such control is shown";
            break;
        }
        const engine::Vec2 point = centreOf(control);
        closeRefusals();
        trace.line("tap " + tap.callback + " on " + tap.screen);
        if (tap.refused) refusals.refusedPress(tap.callback);
        director->getTouchDispatcher()->injectTouchBegan(0, point);
        step();
        director->getTouchDispatcher()->injectTouchEnded(0, point);
        stepDone();
    }

    closeRefusals();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string perServer;
    for (const auto& [server, count] : trace.callsPerServer)
        perServer += (perServer.empty() ? "" : ", ") + server + " " + std::to_string(count);
    const auto& result = ferv::GlobalData::sharedGlobalData()->getGameResult();
    trace.plain("summary: calls " + (perServer.empty() ? std::string("none") : perServer) +
                "; failures " + std::to_string(trace.failures) + "; screens " +
                std::to_string(trace.screens) + "; frames " + std::to_string(frames) +
                "; virtual " + seconds(now).substr(seconds(now).find_first_not_of(' ')) +
                " s; wall " + seconds(wall).substr(seconds(wall).find_first_not_of(' ')) +
                " s; score " + std::to_string(result.Score0) + "-" + std::to_string(result.Score1));
    if (explorer != nullptr)
        for (const std::string& text : explorer->summary()) trace.plain(text);
    // The chat's sockets end with the run, so their network threads are
    // joined before the servers stop and the process ends.
    ferv::ChatManager::sharedChatManager()->reset();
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
