#include "app/WorldSteps.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "app/HeadlessRunner.h"
#include "app/RefusalCheck.h"
#include "app/RunnerTrace.h"
#include "app/ScreenControls.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/WorkerQueue.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "screens/social/ChatManager.h"
#include "tools/testserver/ChatServer.h"
#include "tools/world/WorldGenerator.h"

namespace kickvale {

namespace {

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
constexpr auto kWorkerWait = std::chrono::seconds(120);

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

}  // namespace

int callsInFlight() {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    int running = 0;
    for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c) {
        HttpWorkerClient& client = manager->getClient(c);
        running += client.getOutstandingCount() - client.getFinishedCount();
    }
    return running;
}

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

void waitForWorkerJobs() {
    // Far past any install a test world makes, even under a sanitizer on a
    // loaded machine; past it the run goes on and its screen may stall.
    engine::WorkerQueue::getInstance()->waitForIdle(kWorkerWait);
}

void fenceFinishedCalls() {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c)
        manager->getClient(c).fenceFinished();
}

bool ChatInFlight::Counts::operator==(const Counts& other) const {
    return sent == other.sent && answered == other.answered && written == other.written &&
           unwritten == other.unwritten && received == other.received &&
           connecting == other.connecting;
}

ChatInFlight::ChatInFlight(testserver::ChatServer* chat, const RunnerTrace& trace)
    : chat_(chat), trace_(trace) {}

ChatInFlight::Counts ChatInFlight::counts() const {
    Counts c;
    c.sent = trace_.chatSent;
    c.received = trace_.chatReceived;
    const ferv::ChatManager* manager = ferv::ChatManager::sharedChatManager();
    c.connecting = manager->getInConnecting() && !manager->isConnected();
    if (chat_ != nullptr) {
        c.answered = chat_->answeredCount();
        c.written = chat_->sentCount();
        c.unwritten = chat_->unwrittenCount();
    }
    return c;
}

bool ChatInFlight::owed() {
    if (chat_ == nullptr) return false;
    const Counts now = counts();
    if (hasGivenUp_ && now == gaveUp_) return false;
    const bool handOverDue =
        engine::Director::getInstance()->getScheduler()->pendingMainThreadFunctions() > 0;
    // An opening handshake is a transfer under way too: frames wait for its
    // end, or for its callbacks to be handed over.
    if (now.connecting) return !handOverDue;
    if (!ferv::ChatManager::sharedChatManager()->isConnected()) {
        base_ = now;
        return false;
    }
    if (now.sent - base_.sent > now.answered - base_.answered) return true;
    if (now.unwritten > 0) return true;
    // Once in the client's queue, the next frame hands it on.
    return now.written - base_.written > now.received - base_.received && !handOverDue;
}

void ChatInFlight::wait() {
    Counts before = counts();
    auto since = std::chrono::steady_clock::now();
    while (owed()) {
        const Counts now = counts();
        const auto at = std::chrono::steady_clock::now();
        if (!(now == before)) {
            before = now;
            since = at;
        }
        if (at - since > kReplyWait) {
            hasGivenUp_ = true;
            gaveUp_ = now;
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

WorldSteps::WorldSteps(const world::WorldFile& w, RunnerTrace& trace, RefusalCheck& refusals,
                       world::WorldServers& servers, ChatInFlight& chat, engine::Application* app,
                       engine::Director* director, std::function<void()> frame)
    : w_(w),
      trace_(trace),
      refusals_(refusals),
      servers_(servers),
      chat_(chat),
      app_(app),
      director_(director),
      frame_(std::move(frame)) {}

void WorldSteps::closeRefusals() {
    for (const std::string& line : refusals_.close()) trace_.line(line);
}

void WorldSteps::stepDone() {
    ++nextTap_;
    trace_.tapsDone = nextTap_ >= w_.taps.size();
    tapReadySince_ = -1.0;
}

bool WorldSteps::play(double now, std::string* stopped) {
    QuorvelLib::Scene* top = QuorvelLib::Director::getCurrentScene();
    // A goal screen already on top once the last tap is made counts too.
    if (trace_.tapsDone && trace_.goalAt < 0 && top != nullptr &&
        screenName(top) == w_.goal.screen && (trace_.afterSeen || w_.goal.after.empty()))
        trace_.goalAt = now;
    if (nextTap_ >= w_.taps.size()) return true;
    const world::Tap& tap = w_.taps[nextTap_];
    // A chat socket still connecting, or its register still unanswered,
    // holds the step as a call in flight does, for a while.
    const bool chatBusy =
        ferv::ChatManager::sharedChatManager()->getInConnecting() || trace_.registerSentAt >= 0;
    if (!chatBusy)
        chatBusySince_ = -1.0;
    else if (chatBusySince_ < 0)
        chatBusySince_ = now;
    const bool registering = chatBusy && now - chatBusySince_ < kControlWaitSeconds;
    const bool ready =
        top != nullptr && screenName(top) == tap.screen && director_->getRunningScene() == top &&
        !QuorvelLib::Director::isInTransition() && callsInFlight() == 0 && !registering &&
        !chat_.owed() &&
        (!tap.afterTimeline || top->getCurrentActionId() == -1 || top->isCompleted());
    if (!ready) {
        tapReadySince_ = -1.0;
        return true;
    }
    if (tapReadySince_ < 0) tapReadySince_ = now;
    if (now - tapReadySince_ < kSettleSeconds) return true;
    if (!director_->isTouchEnabled()) {
        if (now - tapReadySince_ < kTouchGraceSeconds) return true;
        *stopped = "the tap on \"" + tap.callback + "\" of " + tap.screen +
                   " missed: the screen's touch is off";
        return false;
    }
    if (tap.background) {
        closeRefusals();
        trace_.line("background on " + tap.screen);
        testserver::ChatServer* chat = servers_.chat();
        const int closedBefore = chat != nullptr ? chat->closedByClientCount() : 0;
        const bool chatOpen = ferv::ChatManager::sharedChatManager()->isConnected();
        app_->enterBackground();
        // A paused client hands nothing over; the chat server sees the
        // closing handshake on its own thread.
        if (chat != nullptr && chatOpen) {
            if (testserver::ChatServer::waitFor(
                    [&] { return chat->closedByClientCount() > closedBefore; }, kReplyWait))
                trace_.line("socket closed, as the chat server saw it");
            else
                trace_.line("socket left open in the background");
        }
        stepDone();
        return true;
    }
    if (!tap.control.empty()) {
        QuorvelLib::ZelkTextEditBox* box = shownTextBox(top, tap.control);
        if (box == nullptr) {
            if (now - tapReadySince_ < kControlWaitSeconds) return true;
            *stopped = "typing into \"" + tap.control + "\" of " + tap.screen +
                       " missed: no such text box is shown";
            return false;
        }
        closeRefusals();
        trace_.line("type into " + tap.control + " on " + tap.screen);
        box->setText(tap.text);
        stepDone();
        return true;
    }
    int index = tap.index;
    engine::Node* control = wiredControl(top, tap.callback, &index);
    if (control == nullptr) {
        if (now - tapReadySince_ < kControlWaitSeconds) return true;
        *stopped = "the tap on \"" + tap.callback + "\" of " + tap.screen +
                   " missed: no such control is shown";
        return false;
    }
    const engine::Vec2 point = centreOf(control);
    closeRefusals();
    trace_.line("tap " + tap.callback + " on " + tap.screen);
    if (tap.refused) refusals_.refusedPress(tap.callback);
    director_->getTouchDispatcher()->injectTouchBegan(0, point);
    frame_();
    director_->getTouchDispatcher()->injectTouchEnded(0, point);
    stepDone();
    return true;
}

}  // namespace kickvale
