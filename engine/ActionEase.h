// Eases: wrap an interval action and reshape its time curve. Every ease maps
// 0 to 0 and 1 to exactly 1, so the wrapped action still ends on its end value.
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The curve itself, for t in [0,1].
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    // Finishes a fresh ease: wraps the action and autoreleases the ease, or
    // deletes it and gives null when there is no action or `valid` is false.
    template <class E>
    static E* adopt(E* ease, ActionInterval* action, bool valid = true) {
        if (!ease->initWithAction(action) || !valid) {
            delete ease;
            return nullptr;
        }
        ease->autorelease();
        return ease;
    }

    ActionInterval* inner_ = nullptr;
};

#define KV_DECLARE_EASE(Name)                        \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        float ease(float t) const override;          \
        Name* clone() const override;                \
        ActionEase* reverse() const override;        \
                                                     \
    protected:                                       \
        Name() = default;                            \
    };

KV_DECLARE_EASE(EaseSineIn)
KV_DECLARE_EASE(EaseSineOut)
KV_DECLARE_EASE(EaseSineInOut)
KV_DECLARE_EASE(EaseBackIn)
KV_DECLARE_EASE(EaseBackOut)
KV_DECLARE_EASE(EaseBounceOut)
KV_DECLARE_EASE(EaseBounceIn)
#undef KV_DECLARE_EASE

// t to the power `rate` (EaseIn) or 1/rate (EaseOut).
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return rate_; }

protected:
    EaseIn() = default;
    float rate_ = 1.f;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return rate_; }

protected:
    EaseOut() = default;
    float rate_ = 1.f;
};

// Springs past the end and settles; `period` is the length of one swing in t.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

protected:
    EaseElasticOut() = default;
    float period_ = 0.3f;
};

class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

protected:
    EaseElasticIn() = default;
    float period_ = 0.3f;
};

}  // namespace engine
