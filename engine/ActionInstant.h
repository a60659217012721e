// Actions that act at once: calls, visibility, removal.
#pragma once

#include <functional>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// Calls a function when its turn comes, for example between two moves of a Sequence. The create
// used decides which of the two functions is set; the other stays empty.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // The form that receives the node that runs the action.
    static CallFunc* create(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFunc* clone() const override;
    // A call cannot be undone, so the reversed action makes the same call again.
    CallFunc* reverse() const override { return clone(); }

protected:
    CallFunc() = default;

private:
    std::function<void()> fn_;
    std::function<void(Node*)> nodeFn_;
};

// Makes the target visible; its reverse is Hide, whatever the visibility was before.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;

protected:
    Show() = default;
};

// Makes the target invisible; its reverse is Show.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;

protected:
    Hide() = default;
};

// Removes the target from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    RemoveSelf* clone() const override { return create(); }
    // Not null, so a Sequence that ends in a removal can still be reversed; the removal then comes
    // first.
    RemoveSelf* reverse() const override { return create(); }

protected:
    RemoveSelf() = default;
};

// Sets the target's position at once. The old position is not recorded, so the reverse places the
// node at the same point again.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(position_); }
    Place* reverse() const override { return create(position_); }

protected:
    Place() = default;

private:
    Vec2 position_;
};

}  // namespace engine
