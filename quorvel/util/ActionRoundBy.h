// A timed action that moves a node once around a circle during its duration,
// starting at the top and running clockwise.
#pragma once

#include "engine/Action.h"
#include "engine/Types.h"

namespace QuorvelLib {

class ActionRoundBy : public engine::ActionInterval {
public:
    static ActionRoundBy* create(float duration, const engine::Vec2& centre, float radius);
    bool initWithDuration(float duration, const engine::Vec2& centre, float radius);

    ActionRoundBy* clone() const override;
    // A turn has no reverse.
    ActionRoundBy* reverse() const override { return nullptr; }
    // Places the node at the right-hand point of the circle.
    void startWithTarget(engine::Node* target) override;
    // Every position is computed from the centre, so repeated turns never drift.
    void update(float t) override;

    const engine::Vec2& getCentre() const { return centre; }
    float getRadius() const { return radius; }

protected:
    ActionRoundBy() = default;

private:
    engine::Vec2 centre;
    float radius = 0.f;
};

}  // namespace QuorvelLib
