#include "app/Explorer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/RefusalCheck.h"
#include "app/ScreenControls.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TimelineManager.h"
#include "engine/TouchDispatcher.h"
#include "idl/calls/CallManifest.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkHScrollable.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkScrollable.h"
#include "quorvel/lists/ZelkVScrollable.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/net/HttpWorkerClient.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "tools/testserver/GameWorld.h"
#include "tools/testserver/Reply.h"

namespace kickvale {

namespace {

constexpr int kHeartbeatService = 1500;
constexpr int kVisitLogService = 80000;
// A press comes once the client has stood idle this long, as a user's
// would: a reply's rows and fades take a few frames to settle.
constexpr double kSettleSeconds = 0.25;
// Touch may come on a moment after the client is idle (a screen's own
// short fade); past this it is off for good.
constexpr double kTouchGraceSeconds = 1.0;
// A screen's finite timeline (a zoom into a chapter) or a list's rows
// sliding in are waited for this long at most: a user lets it end before the next press,
// and a press in the middle would leave the screen before the timeline's
// own callback opens the next one.
constexpr double kTimelineWaitSeconds = 10.0;
// A drag moves over this many frames, then holds still a frame before it
// lets go, so the list stops where the finger did instead of flinging on.
constexpr int kDragMoves = 6;
// At most this share of the list's shown length is dragged at once.
constexpr float kDragShare = 0.8f;
// After n presses on one visit, back comes with the odds n in n + this.
constexpr int kVisitPatience = 3;

int serviceOf(const std::string& nameKey) {
    static const std::string prefix = "service ";
    if (nameKey.compare(0, prefix.size(), prefix) != 0) return 0;
    return std::atoi(nameKey.c_str() + prefix.size());
}

// A dialog takes the touches of the screen below it.
bool isDialog(const QuorvelLib::Scene* scene) {
    return dynamic_cast<const ferv::ConfirmDialog*>(scene) != nullptr ||
           dynamic_cast<const ferv::MessageBox*>(scene) != nullptr;
}

bool holdsInputOnPurpose(const QuorvelLib::Scene* scene) {
    const auto* screen = dynamic_cast<const ferv::MenuCommon*>(scene);
    return screen != nullptr && screen->holdsInputOnPurpose();
}

// The screen's locks whose request is still registered with it: their
// replies have not been handed over yet.
int waitingLocks(const ferv::MenuCommon& screen) {
    const std::vector<long long>& ids = screen.getHttpResponceIds();
    int waiting = 0;
    for (long long id : screen.getLockedRequests())
        if (id >= 0 && std::find(ids.begin(), ids.end(), id) != ids.end()) ++waiting;
    return waiting;
}

// Requests handed to the clients and not yet delivered to their records. A
// finished transfer counts until it is delivered: otherwise a loopback
// reply that came in before the step looks idle on a fast machine and busy
// on a slow one.
int requestsOut() {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    int out = 0;
    for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c)
        out += manager->getClient(c).getOutstandingCount();
    return out;
}

// Whether the scene plays a timeline that has not ended.
bool playing(QuorvelLib::Scene* scene) {
    return scene->getCurrentActionId() != -1 && !scene->isCompleted();
}

// A timeline whose passes last longer than a press is waited for (a
// shield's state shown for a hundred seconds) is a standing display, not a
// move into place: a user presses on while it plays.
bool outlastsTheWait(const QuorvelLib::AnimationPlayer& player) {
    const engine::TimelineManager* manager = player.getAnimationManager();
    const engine::TimelineSequence* sequence =
        manager == nullptr ? nullptr : manager->getSequence(player.getCurrentActionId());
    return sequence != nullptr && sequence->duration * player.getLoop() > kTimelineWaitSeconds;
}

// Whether a shown node of the tree still moves into place: it plays a
// timeline that holds touch off until it ends, or one of a given number of
// passes that has not ended (one played forever without a lock never ends
// and is left out), or it is a list whose rows still slide in (the list
// holds itself locked until they stand).
bool settling(engine::Node* node) {
    if (node == nullptr || !node->isVisible()) return false;
    if (auto* list = dynamic_cast<QuorvelLib::ZelkScrollable*>(node)) {
        if (list->getIsLocked() || list->getInDeaccelerateScrolling()) return true;
        // Bouncing back into its bounds after a drag.
        if (list->getItemContainer() != nullptr &&
            list->getItemContainer()->getNumberOfRunningActions() > 0)
            return true;
    }
    if (const auto* player = dynamic_cast<const QuorvelLib::AnimationPlayer*>(node)) {
        if (!player->getLockName().empty()) return true;
        if (player->getCurrentActionId() != -1 && player->getLoop() > 0 && !player->isCompleted() &&
            !outlastsTheWait(*player))
            return true;
    }
    for (engine::Node* child : node->getChildren())
        if (settling(child)) return true;
    return false;
}

// A match scene (no screen of the menus, no dialog) plays by itself.
bool isMatchScene(const QuorvelLib::Scene* scene) {
    return scene != nullptr && dynamic_cast<const ferv::MenuCommon*>(scene) == nullptr &&
           !isDialog(scene);
}

}  // namespace

const std::vector<std::string>& Explorer::typedTexts() {
    static const std::vector<std::string> texts{"", "kickvale", "12345",
                                                "a name far longer than any field takes"};
    return texts;
}

std::string Explorer::Action::describe() const {
    if (drag) {
        const char* way = by.x < 0 ? "left" : by.x > 0 ? "right" : by.y < 0 ? "up" : "down";
        return "drag " + (node->getName().empty() ? std::string("a list") : node->getName()) + " " +
               way;
    }
    if (callback.empty()) return "type into " + box;
    return callback + " " + std::to_string(ordinal);
}

Explorer::Explorer(Setup setup)
    : setup_(std::move(setup)),
      inner_(QuorvelLib::ClientObserver::current()),
      random_(setup_.seed) {
    QuorvelLib::ClientObserver::install(this);
}

Explorer::~Explorer() {
    if (QuorvelLib::ClientObserver::current() == this) QuorvelLib::ClientObserver::install(inner_);
}

void Explorer::line(const std::string& text) const {
    if (setup_.line) setup_.line(text);
}

std::string Explorer::where() const {
    return screenName(QuorvelLib::Director::getCurrentScene()) + "; last step: " + lastPress_;
}

int Explorer::draw(int count) {
    // Plain modulo: the same draws on every standard library.
    return count <= 0 ? 0 : static_cast<int>(random_() % static_cast<uint32_t>(count));
}

// ---- The observer ----------------------------------------------------------------

void Explorer::sceneEntered(QuorvelLib::Scene* scene, Change change, size_t depth) {
    entered_.insert(screenName(scene));
    freshArrival_ = change != Change::Pop;
    if (freshArrival_) {
        pressedThisVisit_.clear();
        const auto& stack = QuorvelLib::Director::getSceneStack();
        for (auto it = visitPresses_.begin(); it != visitPresses_.end();)
            it = std::find(stack.begin(), stack.end(), it->first) == stack.end()
                     ? visitPresses_.erase(it)
                     : std::next(it);
        visitPresses_[scene] = 0;
    }
    inner_->sceneEntered(scene, change, depth);
}

void Explorer::callSent(const std::string& nameKey, const std::string& url, int client,
                        long long id, const std::string& body) {
    inner_->callSent(nameKey, url, client, id, body);
    const int service = serviceOf(nameKey);
    if (!started_ || setup_.world == nullptr || service == 0 || service == kHeartbeatService ||
        service == kVisitLogService || CallManifest::shared().find(service) == nullptr)
        return;
    if (setup_.refusals != nullptr) setup_.refusals->callSent();
    // The call is not queued yet: the one-shot reply is in place before
    // the server can see it.
    // The fate of a call hangs on the seed, its service and how many calls
    // of that service came before it, not on how the calls of a frame
    // interleave with the presses.
    const int nth = callsOf_[service]++;
    std::seed_seq fate{setup_.seed, static_cast<uint32_t>(service), static_cast<uint32_t>(nth)};
    uint32_t value = 0;
    fate.generate(&value, &value + 1);
    // Per hundred calls, in steps of a hundredth of a call, so the chained
    // calls' smaller odds stay whole numbers.
    const int scale = kChainedOddsDivisor;
    const int divisor = handling_ > 0 ? kChainedOddsDivisor : 1;
    const int roll = static_cast<int>(value % static_cast<uint32_t>(100 * scale));
    const int refusals = kRefusalsPerHundred * scale / divisor;
    const int failures = kFailuresPerHundred * scale / divisor;
    if (roll < refusals) {
        setup_.world->scriptResult(service, kRefusalResult, "refused by the explorer");
        if (setup_.refusals != nullptr)
            setup_.refusals->expect(RefusalCheck::Scripted{service, kRefusalResult});
        ++refused_;
        line("refuse " + std::to_string(service) + " with " + std::to_string(kRefusalResult));
    } else if (roll < refusals + failures) {
        setup_.world->script(service, testserver::Reply::withStatus(500));
        ++failed_;
        line("fail " + std::to_string(service) + " with status 500");
    }
}

void Explorer::replyHandedOver(const HttpResponce& reply, long long id, bool finished) {
    inner_->replyHandedOver(reply, id, finished);
    ++handling_;
}
void Explorer::replyHandled(const HttpResponce& reply, long long id) {
    if (handling_ > 0) --handling_;
    inner_->replyHandled(reply, id);
    if (setup_.afterReply && started_) setup_.afterReply(serviceOf(reply.getNameKey()));
}
void Explorer::hotFixScriptRun(const std::string& path) { inner_->hotFixScriptRun(path); }
void Explorer::socketEvent(const std::string& what) { inner_->socketEvent(what); }

// ---- Choosing ------------------------------------------------------------------

void Explorer::collect(engine::Node* node, std::vector<Action>& out, std::vector<int>& ordinals,
                       std::vector<std::string>& callbacks,
                       std::vector<HiddenControl>& hidden) const {
    if (node == nullptr || !node->isVisible()) return;
    if (auto* box = dynamic_cast<QuorvelLib::ZelkTextEditBox*>(node)) {
        if (box->hasVisibleParents() && reachable(box, setup_.windowWidth, setup_.windowHeight)) {
            Action action;
            action.node = box;
            action.box = box->getName().empty() ? "a text box" : box->getName();
            out.push_back(action);
        }
    } else if (!node->getWiredCallback().empty() &&
               !reachable(node, setup_.windowWidth, setup_.windowHeight)) {
        // Out of view inside a list: a drag may bring it in.
        for (engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
            if (dynamic_cast<QuorvelLib::ZelkScrollable*>(up) == nullptr) continue;
            hidden.push_back(HiddenControl{up, centreOf(node)});
            break;
        }
    } else if (!node->getWiredCallback().empty()) {
        const std::string& callback = node->getWiredCallback();
        auto it = std::find(callbacks.begin(), callbacks.end(), callback);
        int ordinal = 0;
        if (it == callbacks.end()) {
            callbacks.push_back(callback);
            ordinals.push_back(1);
        } else {
            ordinal = ordinals[static_cast<size_t>(it - callbacks.begin())]++;
        }
        Action action;
        action.node = node;
        action.callback = callback;
        action.ordinal = ordinal;
        out.push_back(action);
    }
    for (engine::Node* child : node->getChildren())
        collect(child, out, ordinals, callbacks, hidden);
}

// One drag per list and way that brings a control out of view closer, as a
// user swipes a list to see the rest of it.
void Explorer::addDrags(const std::vector<HiddenControl>& hidden, std::vector<Action>& out) const {
    engine::Director* director = engine::Director::getInstance();
    std::vector<std::string> made;
    for (const HiddenControl& control : hidden) {
        const bool across = dynamic_cast<QuorvelLib::ZelkHScrollable*>(control.list) != nullptr;
        if (!across && dynamic_cast<QuorvelLib::ZelkVScrollable*>(control.list) == nullptr)
            continue;
        // The list's shown part, in window points.
        const engine::Size& size = control.list->getContentSize();
        const engine::Vec2 a =
            director->convertToUI(control.list->convertToWorldSpace(engine::Vec2(0, 0)));
        const engine::Vec2 b = director->convertToUI(
            control.list->convertToWorldSpace(engine::Vec2(size.width, size.height)));
        const float left = std::max(0.f, std::min(a.x, b.x));
        const float right = std::min(static_cast<float>(setup_.windowWidth), std::max(a.x, b.x));
        const float top = std::max(0.f, std::min(a.y, b.y));
        const float bottom = std::min(static_cast<float>(setup_.windowHeight), std::max(a.y, b.y));
        if (right - left < 1.f || bottom - top < 1.f) continue;
        const engine::Vec2 middle((left + right) / 2.f, (top + bottom) / 2.f);
        const float at = across ? control.at.x : control.at.y;
        const float low = across ? left : top;
        const float high = across ? right : bottom;
        // Inside the shown part along the list, it is out of reach for
        // another reason; no drag brings it closer.
        if (at >= low && at <= high) continue;
        const float reach =
            std::min(std::abs(at - (across ? middle.x : middle.y)), kDragShare * (high - low));
        // The content follows the finger: a control past the far end comes
        // in when the finger moves towards the near end.
        const float signedReach = at > high ? -reach : reach;
        Action action;
        action.node = control.list;
        action.drag = true;
        action.by = across ? engine::Vec2(signedReach, 0.f) : engine::Vec2(0.f, signedReach);
        action.from = engine::Vec2(middle.x - action.by.x / 2.f, middle.y - action.by.y / 2.f);
        const std::string name = action.describe();
        if (std::find(made.begin(), made.end(), name) != made.end()) continue;
        made.push_back(name);
        out.push_back(action);
    }
}

std::vector<Explorer::Action> Explorer::actions() const {
    std::vector<Action> out;
    std::vector<int> ordinals;
    std::vector<std::string> callbacks;
    std::vector<HiddenControl> hidden;
    collect(QuorvelLib::Director::getCurrentScene(), out, ordinals, callbacks, hidden);
    addDrags(hidden, out);
    return out;
}

Explorer::Action Explorer::choose(const std::vector<Action>& choices, const std::string& screen) {
    // The first press after a screen is opened goes forward when it can: a
    // screen with few controls would otherwise be left by its back as often
    // as it is entered, and what lies behind it stays out of reach. A screen
    // back on top after a pop (a dialog closed) is no new arrival.
    const bool arrived = freshArrival_;
    freshArrival_ = false;
    std::vector<size_t> pool;
    for (size_t i = 0; i < choices.size(); ++i)
        if (!arrived || choices[i].callback != "onBack") pool.push_back(i);
    if (pool.empty())
        for (size_t i = 0; i < choices.size(); ++i) pool.push_back(i);
    // Mostly one of the controls of this screen pressed least so far, so
    // that a few hundred steps spread over the screens instead of circling
    // on the busiest one; now and then any.
    // Deep in the stack, back comes more often: screens that open each other
    // (the shop and the VIP page) would otherwise stack up for good.
    const size_t depth = QuorvelLib::Director::getSceneStack().size();
    if (!arrived && depth >= 3 && draw(depth >= 5 ? 2 : 3) == 0) {
        for (const Action& action : choices)
            if (action.callback == "onBack") return action;
    }
    // The longer a visit, the likelier back: a screen with dozens of
    // controls (a shop's offers) would otherwise take the steps that the
    // screens behind the others need.
    const int made = visitPresses_[QuorvelLib::Director::getCurrentScene()];
    if (!arrived && made > 0 && draw(made + kVisitPatience) >= kVisitPatience) {
        for (const Action& action : choices)
            if (action.callback == "onBack") return action;
    }
    if (draw(4) == 0)
        return choices[pool[static_cast<size_t>(draw(static_cast<int>(pool.size())))]];
    std::vector<size_t> least;
    int fewest = -1;
    for (size_t i : pool) {
        auto it = pressed_.find(screen + " " + choices[i].describe());
        const int count = it == pressed_.end() ? 0 : it->second;
        if (fewest < 0 || count < fewest) {
            fewest = count;
            least.clear();
        }
        if (count == fewest) least.push_back(i);
    }
    // Every control of a screen pressed once already: back, more often than
    // not, so the steps go to the screens not seen yet.
    if (fewest > 0 && !arrived && draw(3) != 0) {
        for (const Action& action : choices)
            if (action.callback == "onBack") return action;
    }
    return choices[least[static_cast<size_t>(draw(static_cast<int>(least.size())))]];
}

// ---- Checking ------------------------------------------------------------------

std::string Explorer::brokenPromise(double idleFor, bool* waitMore) {
    *waitMore = false;
    QuorvelLib::Scene* top = QuorvelLib::Director::getCurrentScene();
    // A refused reply changed nothing.
    if (setup_.refusals != nullptr) {
        for (const std::string& text : setup_.refusals->close()) {
            line(text);
            if (text.rfind("state changed", 0) == 0) return text + " on " + where();
        }
    }
    // The scene stack holds only scenes the engine still runs or covers.
    const std::vector<engine::Scene*>& live = engine::Director::getInstance()->getScenesStack();
    for (QuorvelLib::Scene* scene : QuorvelLib::Director::getSceneStack()) {
        const engine::Scene* held = scene;
        if (std::find(live.begin(), live.end(), held) == live.end())
            return "the scene stack holds a released scene below " + where();
    }
    // Every lock released, the loading indicator gone. A covered screen
    // takes its replies once it is back on top: a lock of a request still
    // registered with its screen waits for that reply.
    bool pending = false;
    for (QuorvelLib::Scene* scene : QuorvelLib::Director::getSceneStack()) {
        const auto* screen = dynamic_cast<const ferv::MenuCommon*>(scene);
        if (screen == nullptr) continue;
        const int waiting = waitingLocks(*screen);
        pending = pending || waiting > 0;
        // A screen that keeps its hold on purpose (under its own failure
        // dialog) gives it back through that dialog.
        if (screen->holdsInputOnPurpose()) {
            pending = true;
            continue;
        }
        if (screen->getWebLockCount() > waiting)
            return std::to_string(screen->getWebLockCount() - waiting) + " input lock(s) left on " +
                   screenName(scene) + " with nothing pending; top " + where();
    }
    if (ferv::NotificationScene* overlay = ferv::NotificationScene::current()) {
        const int waiting = waitingLocks(*overlay);
        pending = pending || waiting > 0;
        if (overlay->getWebLockCount() > waiting)
            return std::to_string(overlay->getWebLockCount() - waiting) +
                   " input lock(s) left on the overlay with nothing pending; top " + where();
        if (overlay->isWebLoadingShown() && !pending)
            return "the loading hint stays shown with nothing pending on " + where();
    }
    // Touch on, unless a dialog or a screen that keeps it off is up.
    if (!engine::Director::getInstance()->isTouchEnabled() && !isDialog(top) &&
        !holdsInputOnPurpose(top) && !pending) {
        // A match scene holds touch off while its phases play.
        if (playing(top) || idleFor < kTouchGraceSeconds || isMatchScene(top)) {
            *waitMore = true;
            return std::string();
        }
        return "touch stays off on " + where();
    }
    return std::string();
}

// ---- Stepping ------------------------------------------------------------------

bool Explorer::frame(double now, std::string* stopped) {
    now_ = now;
    if (!started_) {
        started_ = true;
        waitSince_ = now;
        line("explore " + std::to_string(setup_.steps) + " steps with seed " +
             std::to_string(setup_.seed));
    }
    engine::Director* director = engine::Director::getInstance();
    QuorvelLib::Scene* top = QuorvelLib::Director::getCurrentScene();

    if (phase_ == Phase::Dragging) {
        ++dragFrame_;
        const float share = static_cast<float>(std::min(dragFrame_, kDragMoves)) / kDragMoves;
        point_ = engine::Vec2(chosen_.from.x + chosen_.by.x * share,
                              chosen_.from.y + chosen_.by.y * share);
        director->getTouchDispatcher()->injectTouchMoved(0, point_);
        if (dragFrame_ > kDragMoves) phase_ = Phase::Releasing;
        return true;
    }

    if (phase_ == Phase::Releasing) {
        director->getTouchDispatcher()->injectTouchEnded(0, point_);
        phase_ = Phase::Waiting;
        waitSince_ = now;
        idleSince_ = -1.0;
        return true;
    }

    if (phase_ == Phase::Pressing) {
        phase_ = Phase::Waiting;
        waitSince_ = now;
        idleSince_ = -1.0;
        ++stepsDone_;
        // The control may have gone in the frame since it was chosen.
        bool shown = false;
        for (const Action& action : actions())
            if (action.node == chosen_.node && action.callback == chosen_.callback &&
                action.drag == chosen_.drag)
                shown = true;
        if (!shown) {
            ++skipped_;
            line("skip " + chosen_.describe() + " on " + screenName(top) + ": it has gone");
            return true;
        }
        lastPress_ = (chosen_.callback.empty() ? "" : "press ") + chosen_.describe();
        if (chosen_.drag) {
            ++drags_;
            line(chosen_.describe() + " on " + screenName(top));
            point_ = chosen_.from;
            dragFrame_ = 0;
            director->getTouchDispatcher()->injectTouchBegan(0, point_);
            phase_ = Phase::Dragging;
            return true;
        }
        if (chosen_.callback.empty()) {
            auto* box = static_cast<QuorvelLib::ZelkTextEditBox*>(chosen_.node);
            ++typed_;
            line("type into " + chosen_.box + " on " + screenName(top));
            box->setText(chosen_.text);
            return true;
        }
        ++presses_;
        line("press " + chosen_.describe() + " on " + screenName(top));
        point_ = centreOf(chosen_.node);
        director->getTouchDispatcher()->injectTouchBegan(0, point_);
        phase_ = Phase::Releasing;
        return true;
    }

    // Waiting for the client to be idle: no request out, and every reply
    // taken by its screen, or left with the manager by a screen that no
    // longer polls (its count then stays the same while the client settles).
    const size_t unsolved = QuorvelLib::HttpManager::sharedHttpManager()->getUnsolvedCount();
    const bool idle = top != nullptr && director->getRunningScene() == top &&
                      !QuorvelLib::Director::isInTransition() && requestsOut() == 0 &&
                      (idleSince_ < 0 || unsolved == unsolvedWhenIdle_) &&
                      (now - waitSince_ >= kTimelineWaitSeconds || !settling(top));
    unsolvedWhenIdle_ = unsolved;
    if (!idle) {
        idleSince_ = -1.0;
        if (now - waitSince_ >= setup_.stuckSeconds) {
            *stopped = "stuck: " + where() + ": the client was not idle for " +
                       std::to_string(static_cast<long>(setup_.stuckSeconds)) + " s";
            return false;
        }
        return true;
    }
    if (idleSince_ < 0) idleSince_ = now;
    if (now - idleSince_ < kSettleSeconds) return true;

    bool waitMore = false;
    const std::string broken = brokenPromise(now - idleSince_, &waitMore);
    if (!broken.empty()) {
        *stopped = broken;
        return false;
    }
    if (waitMore) {
        if (now - waitSince_ >= setup_.stuckSeconds) {
            *stopped = "stuck: " + where() + ": touch did not come back in " +
                       std::to_string(static_cast<long>(setup_.stuckSeconds)) + " s";
            return false;
        }
        return true;
    }

    if (backFrom_ != nullptr) {
        const bool same = backFrom_ == static_cast<const void*>(top);
        backFrom_ = nullptr;
        if (same) {
            *stopped = "nothing to press on " + screenName(top) + " and its back does nothing";
            return false;
        }
    }
    if (stepsDone_ >= setup_.steps) return false;

    std::vector<Action> choices = actions();
    // A match scene's controls are pressed once each while it stands: the
    // match plays on by itself, and the steps go to the screens after it.
    if (isMatchScene(top)) {
        choices.erase(std::remove_if(choices.begin(), choices.end(),
                                     [&](const Action& action) {
                                         return pressedThisVisit_.count(action.describe()) != 0;
                                     }),
                      choices.end());
    }
    if (choices.empty()) {
        auto* screen = dynamic_cast<ferv::MenuCommon*>(top);
        // A match scene with nothing (more) to press is waited for until it
        // moves on to its result.
        if (isMatchScene(top)) {
            if (now - waitSince_ < setup_.stuckSeconds) return true;
            *stopped = "stuck: " + where() +
                       ": nothing to press and the scene did not move on in " +
                       std::to_string(static_cast<long>(setup_.stuckSeconds)) + " s";
            return false;
        }
        if (screen == nullptr || QuorvelLib::Director::getSceneStack().size() < 2) {
            *stopped = "nothing to press on " + screenName(top) + " and no screen below it";
            return false;
        }
        ++stepsDone_;
        ++backs_;
        lastPress_ = "press back";
        line("press back on " + screenName(top) + ": nothing else to press");
        backFrom_ = top;
        screen->onBack(nullptr);
        waitSince_ = now;
        idleSince_ = -1.0;
        return true;
    }
    chosen_ = choose(choices, screenName(top));
    ++pressed_[screenName(top) + " " + chosen_.describe()];
    pressedThisVisit_.insert(chosen_.describe());
    ++visitPresses_[top];
    if (chosen_.callback.empty() && !chosen_.drag)
        chosen_.text =
            typedTexts()[static_cast<size_t>(draw(static_cast<int>(typedTexts().size())))];
    phase_ = Phase::Pressing;
    if (setup_.chosen) setup_.chosen();
    return true;
}

std::vector<std::string> Explorer::summary() const {
    std::string screens;
    for (const std::string& name : entered_) screens += (screens.empty() ? "" : ", ") + name;
    return {"explored: steps " + std::to_string(stepsDone_) + "; presses " +
                std::to_string(presses_) + "; typed " + std::to_string(typed_) + "; dragged " +
                std::to_string(drags_) + "; skipped " + std::to_string(skipped_) + "; backs " +
                std::to_string(backs_) + "; refused " + std::to_string(refused_) + "; failed " +
                std::to_string(failed_),
            "entered " + std::to_string(entered_.size()) +
                " screens: " + (screens.empty() ? std::string("none") : screens)};
}

}  // namespace kickvale
