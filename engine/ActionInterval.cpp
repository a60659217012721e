/*
 * Changes a node's position, scale, rotation or opacity over time, and combines actions into
 * larger ones. The simple actions read the node's current value in startWithTarget and compute
 * each new value from it in update(t), so a start must come before an update. Sequence, Spawn and
 * Repeat retain their children and turn their own fraction back into time or rounds to drive them;
 * RepeatForever passes on the time itself. A child's code may stop its parent during an update, so
 * the parents look at target_ again after such a call.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {
// The caller gets no reference of its own: an action that is to be kept must be retained, as the
// combining actions do with their children.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Gives b itself at the end, because a + (b - a) can round to a slightly different float.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }

// Fractions of a repetition or of a child's share count as reached within
// this margin, so float sums of a fixed dt finish on the expected frame.
constexpr double kFractionEpsilon = 1e-6;
}  // namespace

// ---- MoveBy / MoveTo --------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// Computed from the start point and not from the current position, so rounding errors do not add
// up; a position set by other code meanwhile is overwritten.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    return autoreleased(a);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so after another move in a Sequence the path begins
    // where that move ended.
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// ---- ScaleTo / ScaleBy ------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* a = new ScaleBy();
    a->initWithDuration(duration);
    a->byX_ = scaleX;
    a->byY_ = scaleY;
    return autoreleased(a);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
// The factors apply to the scale found at the start: from scale 2, a factor of 1.5 ends at 3.
void ScaleBy::update(float t) {
    if (target_)
        target_->setScale(lerp(startX_, startX_ * byX_, t), lerp(startY_, startY_ * byY_, t));
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 cannot be undone by multiplying, so there is no reverse; otherwise a factor of
    // 2 is undone by 0.5.
    if (byX_ == 0.f || byY_ == 0.f) return nullptr;
    return create(duration_, 1.f / byX_, 1.f / byY_);
}

// ---- RotateBy / RotateTo ----------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    RotateBy* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = deltaAngle;
    return autoreleased(a);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

RotateTo* RotateTo::create(float duration, float angle) {
    RotateTo* a = new RotateTo();
    a->initWithDuration(duration);
    a->end_ = angle;
    return autoreleased(a);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Picks the shorter way round. fmod leaves a value between -360 and 360, so one correction is
    // enough: from 350 to 10 the difference is -340, which becomes +20, and the node turns forward
    // through 360.
    float d = std::fmod(end_ - start_, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    delta_ = d;
}
void RotateTo::update(float t) {
    // The last step sets the requested angle itself: in the case of 350 to 10 the sum would end at
    // 370.
    if (target_) target_->setRotation(t >= 1.f ? end_ : start_ + delta_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

// ---- JumpBy -------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    JumpBy* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // With 0 jumps there would be no lift at all, and a negative count would turn it downwards.
    a->jumps_ = std::max(1, jumps);
    return autoreleased(a);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // One parabola per jump, peaking at `height` above the straight path.
    const float hop = std::fmod(t * static_cast<float>(jumps_), 1.f);
    // The factor 4 makes the peak equal to height: with 2 jumps, t = 0.25 gives hop 0.5 and a lift
    // of height * 4 * 0.5 * 0.5.
    const float lift = height_ * 4.f * hop * (1.f - hop);
    target_->setPosition(Vec2(start_.x + delta_.x * t, start_.y + delta_.y * t + lift));
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the path is negated; the height stays, so the way back also jumps upwards.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

// ---- Fades --------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setOpacity(to_);
        return;
    }
    const float v =
        static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // An ease can pass a fraction outside 0 to 1, and the clamp keeps the value in a byte.
    // EaseBackIn at 0.5 gives about -0.088; a fade from 0 to 255 would then be at -22, which would
    // wrap to 234, nearly opaque, instead of 0.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, v)))));
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end is fixed. The fade begins at the opacity the target has when it starts, so a
    // node at 100 goes from 100 to 255.
    a->to_ = 255;
    return autoreleased(a);
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// Fades to 0, not back to the opacity from which the fade-in began.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- DelayTime ----------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    // Only a length of time: it holds back the next child of a Sequence, and Spawn::reverse uses
    // it as padding.
    DelayTime* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// ---- Sequence -----------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Sequence* a = new Sequence();
    if (!a->initWithActions(actions.begin(), actions.size())) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* a = new Sequence();
    if (!a->initWithActions(actions.data(), actions.size())) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

bool Sequence::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    // All entries are checked before the first retain, so a failed init leaves no child to
    // release.
    for (std::size_t i = 0; i < count; ++i)
        if (!actions[i]) return false;
    actionmemory::SpareLists<std::vector<FiniteTimeAction*>>::take(actions_);
    actionmemory::SpareLists<std::vector<float>>::take(starts_);
    actions_.reserve(count);
    starts_.reserve(count);
    float total = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* action = actions[i];
        action->retain();
        actions_.push_back(action);
        // Each child's start is the sum of the durations before it: children of 0.5, 0 and 1.5
        // seconds start at 0, 0.5 and 0.5, and the whole takes 2.
        starts_.push_back(total);
        total += action->getDuration();
    }
    initWithDuration(total);
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
    actionmemory::SpareLists<std::vector<FiniteTimeAction*>>::give(actions_);
    actionmemory::SpareLists<std::vector<float>>::give(starts_);
}

// No child is started here. Each one starts in update when its turn comes, so it reads the values
// that the child before it has left on the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    // Only the running child needs a stop: earlier ones were stopped when they finished, and later
    // ones have not been started.
    if (nextStarted_ && next_ < actions_.size()) actions_[next_]->stop();
    nextStarted_ = false;
    ActionInterval::stop();
}

// One call can finish several children, so a long frame skips none. With children of 0.5, 0 and
// 1.5 seconds, update(0.5) means 1 second: the first gets its final update, the second runs
// completely, and the third starts and gets (1 - 0.5) / 1.5, a third of its way.
void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    const double now = static_cast<double>(t) * duration_;
    while (next_ < actions_.size()) {
        FiniteTimeAction* action = actions_[next_];
        const double start = starts_[next_];
        const double length = action->getDuration();
        if (!nextStarted_) {
            action->startWithTarget(target);
            nextStarted_ = true;
        }
        // At t = 1 every child left is finished whatever the float sums say, and a child without
        // length is finished at once, which also keeps it out of the division below.
        if (t >= 1.f || length <= 0.0 || now + kActionTimeEpsilon >= start + length) {
            action->update(1.f);
            // The action's own code may have stopped this sequence.
            if (!target_ || !nextStarted_) return;
            action->stop();
            nextStarted_ = false;
            ++next_;
            continue;
        }
        // The child before may have ended up to the epsilon early, which puts now slightly before
        // this start; the fraction must not become negative.
        action->update(static_cast<float>(std::max(0.0, (now - start) / length)));
        break;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One child without a reverse, such as a MoveTo, leaves the whole sequence without one.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// ---- Spawn --------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Spawn* a = new Spawn();
    if (!a->initWithActions(actions.begin(), actions.size())) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* a = new Spawn();
    if (!a->initWithActions(actions.data(), actions.size())) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!actions[i]) return false;
    actionmemory::SpareLists<std::vector<FiniteTimeAction*>>::take(actions_);
    actionmemory::SpareLists<std::vector<bool>>::take(finished_);
    actions_.reserve(count);
    float longest = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        FiniteTimeAction* action = actions[i];
        action->retain();
        actions_.push_back(action);
        // The children run side by side, so the longest one sets the duration.
        longest = std::max(longest, action->getDuration());
    }
    // stop() reads one flag per child, so the list must have its full size even before a start.
    finished_.assign(actions_.size(), false);
    initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
    actionmemory::SpareLists<std::vector<FiniteTimeAction*>>::give(actions_);
    actionmemory::SpareLists<std::vector<bool>>::give(finished_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start together and read the node's values before any of them has changed it.
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            // Marked before the call, so a child whose stop leads back here is not stopped twice.
            finished_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

// Each child is measured against its own length: with children of 1 and 2 seconds, update(0.5)
// means 1 second, so the first gets its final update and the second is at 0.5. Finished children
// are left alone from then on.
void Spawn::update(float t) {
    if (!target_) return;
    const double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        const double length = action->getDuration();
        if (t >= 1.f || length <= 0.0 || now + kActionTimeEpsilon >= length) {
            action->update(1.f);
            // If the child's code has stopped this spawn, stop() has already marked and stopped
            // all the children, this one included.
            if (!target_) return;
            finished_[i] = true;
            action->stop();
        } else {
            action->update(static_cast<float>(now / length));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    // Shorter actions wait first, so the reversed ones still end together.
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // With children of 1 and 3 seconds, the reverse of the first waits 2 seconds and then runs
        // for 1.
        const float wait = duration_ - a->getDuration();
        if (wait > 0.f) r = Sequence::create({DelayTime::create(wait), r});
        reversed.push_back(r);
    }
    return create(reversed);
}

// ---- Repeat -------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    Repeat* a = new Repeat();
    a->inner_ = action;
    action->retain();
    a->times_ = times;
    // With 0 times the duration is 0 and update never starts the inner action.
    a->initWithDuration(action->getDuration() * static_cast<float>(times));
    return autoreleased(a);
}

Repeat::~Repeat() { releaseAndClear(inner_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// The fraction becomes a count of rounds: with 3 times, t = 0.5 gives 1.5, so one round is
// complete and the second is at 0.5. A long step can complete several rounds, and an inner action
// without length runs all of its rounds in the first update.
void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    const double now = static_cast<double>(t) * times_;
    while (completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        if (t >= 1.f || inner_->getDuration() <= 0.f ||
            now + kFractionEpsilon >= completed_ + 1.0) {
            inner_->update(1.f);
            // A stop clears target_, while a stop followed by a new start sets it again but leaves
            // innerRunning_ false; in both cases the old run must not go on.
            if (!target_ || !innerRunning_) return;
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>(std::max(0.0, now - completed_)));
        break;
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// ---- RepeatForever ------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    RepeatForever* a = new RepeatForever();
    a->inner_ = action;
    action->retain();
    return autoreleased(a);
}

RepeatForever::~RepeatForever() { releaseAndClear(inner_); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Started here because step() passes time to the inner action at once and expects it to be
    // running.
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Replaces the usual stepping: the time goes straight to the inner action, and this action's own
// elapsed time and update are not used.
void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    if (!target_) return;
    if (inner_->isDone()) {
        // Carry the time past the end into the next round.
        const float over = std::max(0.f, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        // A new start reads the node's values afresh, so a repeated MoveBy goes on from where it
        // ended, while a repeated MoveTo is already at its goal in the second round.
        inner_->startWithTarget(target);
        // For a round of 1 second that has reached 1.05, the next begins at 0.05, so the rhythm
        // does not drift. At most one new round starts per step; time beyond that stays in the
        // inner action's elapsed time for the next step.
        if (over > kActionTimeEpsilon) inner_->step(over);
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace engine
