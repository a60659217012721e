// Delivers touches to delegates: targeted delegates first, by priority (lower
// values are asked first, equal priorities in registration order), then
// standard delegates by priority with the touches nobody swallowed.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Touch.h"

namespace engine {

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate is registered at most once; registering it again is ignored.
    // Delegates that are engine objects are retained while registered.
    // Changes made while a touch is being delivered: a removed delegate gets
    // nothing more from that touch; an added one first sees the next touch.
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);

    bool isDelegateRegistered(const TouchDelegate* delegate) const;
    bool isTargetedDelegate(const TouchDelegate* delegate) const;
    bool isStandardDelegate(const TouchDelegate* delegate) const;
    std::size_t delegateCount() const;

    // The global switch: while off, no touch reaches any delegate.
    void setDispatchEvents(bool on) {
        dispatchEvents_ = on;
        ++switchCount_;
    }
    bool isDispatchEvents() const { return dispatchEvents_; }
    // Grows with every setting of the switch, so that whoever switched it off
    // can tell later whether anyone has set it since.
    unsigned long getSwitchCount() const { return switchCount_; }

    // Entry points for the platform (and for tests). Points are view points.
    void injectTouchBegan(int id, const Vec2& viewPoint);
    void injectTouchMoved(int id, const Vec2& viewPoint);
    void injectTouchEnded(int id, const Vec2& viewPoint);
    void injectTouchCancelled(int id, const Vec2& viewPoint);
    // The touches currently down, by id.
    std::size_t activeTouchCount() const { return active_.size(); }

    enum class Phase { Began, Moved, Ended, Cancelled };
    void touches(const TouchList& list, Phase phase);

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* retained = nullptr;  // the delegate as an engine object, when it is one
        int priority = 0;
        bool targeted = false;
        bool swallows = false;
        bool removed = false;
        std::vector<int> claimed;  // ids of the touches a targeted delegate claimed
    };
    // Handlers live in blocks the dispatcher keeps; a removed delegate's
    // handler is free for the next one. Handlers are freed only outside a
    // delivery, so no snapshot of the lists points at a free one.
    using HandlerPtr = Handler*;
    static constexpr std::size_t kHandlerBlock = 64;
    struct PendingOp {
        bool add;
        HandlerPtr handler;       // add
        TouchDelegate* delegate;  // remove
    };

    // The handler last freed, else one of a new block.
    HandlerPtr makeHandler(TouchDelegate* delegate, int priority, bool targeted, bool swallows);
    // The handler of a delegate that is gone: what it retained is released,
    // and it is free for the next one to come.
    void retire(HandlerPtr h);
    void insertHandler(const HandlerPtr& h);
    void eraseHandler(TouchDelegate* delegate);
    void applyPending();
    const Handler* findLive(const TouchDelegate* delegate) const;
    // The handler of a delegate re-added during this delivery; null when none.
    Handler* pendingAdd(const TouchDelegate* delegate);
    void inject(int id, const Vec2& viewPoint, Phase phase);

    std::vector<HandlerPtr> targeted_;
    std::vector<HandlerPtr> standard_;
    std::vector<PendingOp> pending_;
    std::vector<PendingOp> spareOps_;
    int dispatching_ = 0;
    // A card that enters and leaves the screen again and again reuses one
    // handler rather than making a new one each time.
    std::vector<std::unique_ptr<Handler[]>> handlerBlocks_;
    std::vector<HandlerPtr> freeHandlers_;
    // Buffers of the last delivery, kept for the next one so that a moving
    // finger costs no allocation; a nested delivery finds them empty.
    std::vector<HandlerPtr> spareTargeted_;
    std::vector<HandlerPtr> spareStandard_;
    TouchList spareRemaining_;
    TouchList spareSingle_;
    bool dispatchEvents_ = true;
    unsigned long switchCount_ = 0;
    std::map<int, Touch*> active_;
};

}  // namespace engine
