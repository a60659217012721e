// Actions that take time: moves, scales, rotations, jumps, fades, delays and
// the combinators (sequence, spawn, repeat).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// Declares timed actions that keep their goal from create() and take their run state from
// startWithTarget(), when a node is first known. ActionManager calls startWithTarget() once on
// adding, then step(dt) each frame until isDone(), then stop(). Progress reaches the simple
// actions as update(t), and the combinators pass control on to the actions they hold. As run state
// lives in the object itself, one object serves one run at a time.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Gives a separate object for use on another node: ActionManager::addAction ignores an action
    // that is already running anywhere.
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;
    Vec2 delta_;
    // Run state, not configuration: create() has no target to read a position from, so this has no
    // meaning before startWithTarget().
    Vec2 start_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    // "To" actions have no reverse.
    MoveTo* reverse() const override { return nullptr; }

protected:
    MoveTo() = default;
    Vec2 end_;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // The end scale says nothing about where the run began, so there is no opposite to build. Code
    // that reverses an arbitrary action has to expect null here.
    ScaleTo* reverse() const override { return nullptr; }

protected:
    ScaleTo() = default;
    float endX_ = 1.f, endY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    ScaleBy() = default;
    // The default of 1 suits a factor, which leaves a scale unchanged; an offset would be neutral
    // at 0, as in RotateBy.
    float byX_ = 1.f, byY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

// Degrees, clockwise.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy() = default;
    float delta_ = 0.f;
    float start_ = 0.f;
};

// Turns the shorter way to the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

protected:
    RotateTo() = default;
    float end_ = 0.f;
    float start_ = 0.f;
    // Signed turn, which depends on the angle at the start and so can't be known in create(). From
    // 350 to 10 degrees the shorter way is +20, not -340.
    float delta_ = 0.f;
};

// Moves by delta in `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    JumpBy() = default;
    Vec2 delta_;
    float height_ = 0.f;
    int jumps_ = 1;
    Vec2 start_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    FadeTo() = default;
    uint8_t to_ = 255;
    // Unsigned like to_, so a fade from 200 to 50 has a difference of -150, which fits an int or
    // float but not uint8_t.
    uint8_t from_ = 255;
};

// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // Returns FadeTo* rather than FadeIn*, which leaves room for a fade of another kind and still
    // replaces the null that FadeTo returns.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    // Nothing on the target changes; the action only takes up its duration, which holds back what
    // follows it in a Sequence.
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

// Runs its actions one after the other. Each one is started when the one
// before it has finished and ends with update(1).
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    // The manager knows only the outermost action and calls stop() both at the normal end and on
    // early removal, so a child that is still running can be stopped only through here.
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    Sequence() = default;
    // Takes a plain array and a count so that both create() overloads can share it, whether they
    // got a list or a vector. The result reports whether the setup succeeded.
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);

    std::vector<FiniteTimeAction*> actions_;
    // ActionManager reserves spare lists for this element type, as for actions_ and Spawn's
    // finished_; a change of type here needs the same change there.
    std::vector<float> starts_;
    std::size_t next_ = 0;      // first action that has not finished
    bool nextStarted_ = false;  // whether actions_[next_] was started
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    Spawn() = default;
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);

    std::vector<FiniteTimeAction*> actions_;
    // Children may be shorter than the whole: with 1 s and 3 s, the first is over at t = 1/3 and
    // must not be run or stopped again in the remaining 2 s.
    std::vector<bool> finished_;
};

// Runs its action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

protected:
    Repeat() = default;

    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    // Counts whole runs within the overall progress: with 4 runs, t = 0.6 is 2.4 runs, so two are
    // complete and the third is at 0.4.
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Runs its action again and again; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Overridden in place of update() because an endless action has no overall fraction to report;
    // it relies on being stepped with elapsed time, as ActionManager does.
    void step(float dt) override;
    // ActionManager therefore never retires it by itself; it runs until it is removed explicitly
    // or its target's actions are.
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    RepeatForever() = default;

    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
