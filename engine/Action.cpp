/*
 * Drives an action through its life: startWithTarget sets the target and resets the progress, step
 * turns time into a fraction for update, and stop clears the target.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.f, duration);
    elapsed_ = 0.f;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.f;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.f;
    // A duration of 0 is not divided by: such an action gets update(1) on its first step.
    if (!isDone() && duration_ > 0.f) t = std::min(1.f, std::max(0.f, elapsed_ / duration_));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace engine
