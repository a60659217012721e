// The action bases: an Action changes a node over time and is stepped by the
// ActionManager. Interval actions map elapsed time onto update(t), t in [0,1];
// instant actions do their work in one step.
#pragma once

#include <cstddef>

#include "engine/ActionMemory.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Every action lives in a block kept by ActionMemory.h: the last
    // release gives it back, and the next action of its size takes it.
    static void* operator new(std::size_t size) { return actionmemory::take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        actionmemory::give(block, size);
    }

    // A fresh, autoreleased copy that has not been started.
    virtual Action* clone() const = 0;
    Action* copy() const { return clone(); }
    // The reversed action (autoreleased), or null for actions that have no
    // reverse (the "to" actions).
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is removed.
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0.f;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    float getElapsed() const { return elapsed_; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    // Adds dt and updates to the new fraction; the last step is update(1)
    // exactly, so every action ends on its exact end value.
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    float elapsed_ = 0.f;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool done_ = false;
};

// Time that the interval actions treat as "already there", so that float sums
// of a fixed dt finish on the expected frame.
constexpr float kActionTimeEpsilon = 1e-5f;

}  // namespace engine
