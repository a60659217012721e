// The seeded explorer of the headless runner: once the world's own steps
// have brought the client to its goal screen, it presses, step after step,
// one control of the top screen chosen with its own seeded random source
// (the controls wired to a callback that are shown and reachable, by the
// play-through's rules, and the shown text boxes, typed with a few fixed
// texts), while the world answers every call and, by the same seed, now and
// then refuses one or lets its transfer fail. After every step, once the
// client is idle, it checks what every screen promises: touch is on again
// (unless a dialog or a screen that keeps input off on purpose is up), no
// input lock and no loading indicator is left, nothing is stuck, a refused
// reply changed nothing, and the scene stack holds only live scenes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "quorvel/base/ClientObserver.h"

namespace engine {
class Node;
}  // namespace engine

namespace testserver {
class GameWorld;
}  // namespace testserver

namespace kickvale {

class RefusalCheck;

class Explorer : public QuorvelLib::ClientObserver {
public:
    using LineSink = std::function<void(const std::string& line)>;

    struct Setup {
        int steps = 0;
        uint32_t seed = 1;
        int windowWidth = 0;
        int windowHeight = 0;
        // A step whose client is not idle after this long (virtual seconds) is stuck.
        double stuckSeconds = 240.0;
        testserver::GameWorld* world = nullptr;
        RefusalCheck* refusals = nullptr;
        LineSink line;
        // Tests only: called on the main thread once the screen's hook for a
        // reply of that service has returned, while the explorer runs.
        std::function<void(int service)> afterReply;
        // Tests only: called once a control is chosen, a frame before it is
        // pressed.
        std::function<void()> chosen;
    };

    // Per hundred calls: refused (result -5), and failed in transfer (status 500).
    static constexpr int kRefusalsPerHundred = 6;
    static constexpr int kFailuresPerHundred = 3;
    // A call a reply's handler sends (the next link of a chain, a refresh
    // after a purchase) meets either this many times less often: a chain of
    // fifteen calls would otherwise break three times out of four, and the
    // steps go to its failure dialog over and over.
    static constexpr int kChainedOddsDivisor = 5;
    static constexpr int8_t kRefusalResult = -5;

    // Installs itself in front of the observer installed now, which still
    // sees everything; the destructor puts that one back.
    explicit Explorer(Setup setup);
    ~Explorer() override;
    Explorer(const Explorer&) = delete;
    Explorer& operator=(const Explorer&) = delete;

    // The texts typed into text boxes.
    static const std::vector<std::string>& typedTexts();

    // One frame, called once the world's own steps are done. True while the
    // exploration goes on; false once it ended, with *stopped empty after
    // its last step or saying which promise broke, on which screen and
    // after which press.
    bool frame(double now, std::string* stopped);

    // The closing lines: the steps made and the screen classes entered.
    std::vector<std::string> summary() const;
    const std::set<std::string>& entered() const { return entered_; }

    void sceneEntered(QuorvelLib::Scene* scene, Change change, size_t depth) override;
    void callSent(const std::string& nameKey, const std::string& url, int client, long long id,
                  const std::string& body) override;
    void replyHandedOver(const HttpResponce& reply, long long id, bool finished) override;
    void replyHandled(const HttpResponce& reply, long long id) override;
    void hotFixScriptRun(const std::string& path) override;
    void socketEvent(const std::string& what) override;

private:
    enum class Phase { Waiting, Pressing, Dragging, Releasing };
    // Something the explorer can do on the top screen.
    struct Action {
        engine::Node* node = nullptr;
        std::string callback;  // empty for a text box
        int ordinal = 0;       // among the shown controls of that callback
        std::string box;       // the text box's member name
        std::string text;
        // A drag across a list that holds controls out of its view: from
        // and by, in window points.
        bool drag = false;
        engine::Vec2 from;
        engine::Vec2 by;
        std::string describe() const;
    };
    // A list with a control out of its view, and where that control lies.
    struct HiddenControl {
        engine::Node* list = nullptr;
        engine::Vec2 at;
    };

    std::vector<Action> actions() const;
    void collect(engine::Node* node, std::vector<Action>& out, std::vector<int>& ordinals,
                 std::vector<std::string>& callbacks, std::vector<HiddenControl>& hidden) const;
    void addDrags(const std::vector<HiddenControl>& hidden, std::vector<Action>& out) const;
    int draw(int count);
    Action choose(const std::vector<Action>& choices, const std::string& screen);
    // Empty, or the promise the idle client breaks.
    std::string brokenPromise(double idleFor, bool* waitMore);
    void line(const std::string& text) const;
    std::string where() const;

    Setup setup_;
    QuorvelLib::ClientObserver* inner_;
    std::mt19937 random_;
    bool started_ = false;
    Phase phase_ = Phase::Waiting;
    double waitSince_ = 0.0;
    double idleSince_ = -1.0;
    // The manager's count of replies no screen has taken, as last seen.
    size_t unsolvedWhenIdle_ = 0;
    double now_ = 0.0;
    Action chosen_;
    engine::Vec2 point_;
    int dragFrame_ = 0;
    // The screen a back press left from, until the client is idle again.
    const void* backFrom_ = nullptr;
    int stepsDone_ = 0;
    int presses_ = 0;
    int typed_ = 0;
    int drags_ = 0;
    int skipped_ = 0;
    int backs_ = 0;
    int refused_ = 0;
    int failed_ = 0;
    std::string lastPress_ = "none";
    std::set<std::string> entered_;
    // How often each control was chosen, by screen, callback and ordinal.
    std::map<std::string, int> pressed_;
    // A screen was pushed or replaced since the last choice.
    bool freshArrival_ = false;
    // The controls pressed since the top screen was pushed or replaced.
    std::set<std::string> pressedThisVisit_;
    // Presses made on each screen on the stack since it was pushed or
    // replaced, dialogs over it and back included.
    std::map<const void*, int> visitPresses_;
    // Replies whose screen hook runs now (a hook may send calls).
    int handling_ = 0;
    // Calls seen so far, by service.
    std::map<int, int> callsOf_;
};

}  // namespace kickvale
