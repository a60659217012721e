/*
 * Reshapes the progress of a wrapped interval action. The ease runs the clock: its inherited step
 * gives update a linear fraction, ease() bends it, and the result goes to the wrapped action's
 * update. The wrapped action is started and stopped along with the ease but is never stepped
 * itself. Each create goes through adopt, which gives null when there is nothing to wrap, and the
 * reversed forms pass on a null from an inner action without a reverse.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kOvershoot = 1.70158f;

// Four parabolas of the same steepness, each shifted in t and raised so that neighbours meet at 1;
// their low points are 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes
// -0.04545, and 7.5625 * t * t + 0.75 gives 0.765625.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

ActionEase::~ActionEase() { releaseAndClear(inner_); }

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    // The duration is copied here, so a later setDuration on the wrapped action does not change
    // the ease.
    initWithDuration(action->getDuration());
    action->retain();
    inner_ = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The wrapped action makes the actual changes to the node, so it must have its target and
    // start values before the first update.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are pinned so the wrapped action lands exactly.
    if (t >= 1.f)
        inner_->update(1.f);
    else if (t <= 0.f)
        inner_->update(0.f);
    else
        inner_->update(ease(t));
}

// The clone wraps a clone of the inner action, because start values and target are kept in the
// action and two eases must not share them. Reverse names the mirrored curve, 1 - ease(1 - t),
// which together with the reversed inner action plays the same motion backwards.
#define KV_DEFINE_EASE(Name, Reverse)                                                \
    Name* Name::create(ActionInterval* action) { return adopt(new Name(), action); } \
    Name* Name::clone() const { return create(inner_->clone()); }                    \
    ActionEase* Name::reverse() const {                                              \
        ActionInterval* r = inner_->reverse();                                       \
        return r ? static_cast<ActionEase*>(Reverse::create(r)) : nullptr;           \
    }

KV_DEFINE_EASE(EaseSineIn, EaseSineOut)
KV_DEFINE_EASE(EaseSineOut, EaseSineIn)
KV_DEFINE_EASE(EaseSineInOut, EaseSineInOut)
KV_DEFINE_EASE(EaseBackIn, EaseBackOut)
KV_DEFINE_EASE(EaseBackOut, EaseBackIn)
KV_DEFINE_EASE(EaseBounceOut, EaseBounceIn)
KV_DEFINE_EASE(EaseBounceIn, EaseBounceOut)
#undef KV_DEFINE_EASE

float EaseSineIn::ease(float t) const { return 1.f - std::cos(t * kHalfPi); }
float EaseSineOut::ease(float t) const { return std::sin(t * kHalfPi); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.f); }
// Pulls back below 0 before going forward: t = 0.5 gives about -0.088.
float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1.f) * t - kOvershoot); }
// Runs past 1 and comes back: t = 0.5 gives about 1.088.
float EaseBackOut::ease(float t) const {
    t -= 1.f;
    return t * t * ((kOvershoot + 1.f) * t + kOvershoot) + 1.f;
}
float EaseBounceOut::ease(float t) const { return bounceOut(t); }
float EaseBounceIn::ease(float t) const { return 1.f - bounceOut(1.f - t); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* e = adopt(new EaseIn(), action);
    if (e) e->rate_ = rate;
    return e;
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The inverse power: rate 2 becomes 0.5, so 0.25 maps to 0.5 where this ease maps 0.5 to 0.25.
    // Rate 0 has no inverse and becomes 1, a straight line.
    return r ? static_cast<ActionEase*>(EaseIn::create(r, rate_ != 0.f ? 1.f / rate_ : 1.f))
             : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* e = adopt(new EaseOut(), action);
    if (e) e->rate_ = rate;
    return e;
}
float EaseOut::ease(float t) const { return std::pow(t, rate_ != 0.f ? 1.f / rate_ : 1.f); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseOut::create(r, rate_ != 0.f ? 1.f / rate_ : 1.f))
             : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    // The period is a divisor in ease(), so one that is not above 0 gives null.
    EaseElasticOut* e = adopt(new EaseElasticOut(), action, period > 0.f);
    if (e) e->period_ = period;
    return e;
}
float EaseElasticOut::ease(float t) const {
    // The formula misses the ends by a little; they are pinned.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // A quarter swing of shift starts the sine at -1, so the curve leaves from 0. The power then
    // shrinks the swings, to 1/32 at t = 0.5 and below 0.001 at the end.
    const float s = period_ / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period_) + 1.f;
}
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseElasticIn::create(r, period_)) : nullptr;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    EaseElasticIn* e = adopt(new EaseElasticIn(), action, period > 0.f);
    if (e) e->period_ = period;
    return e;
}
// The mirror of EaseElasticOut: small swings that grow towards the end.
float EaseElasticIn::ease(float t) const {
    // The formula misses the ends by a little; they are pinned.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = period_ / 4.f;
    const float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * kPi / period_);
}
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseElasticOut::create(r, period_)) : nullptr;
}

}  // namespace engine
