/*
 * Turns elapsed time into a point on a circle. create passes the duration to the base action and
 * keeps the centre and radius here; update then sets the target's position straight from these
 * values, without reading where the node was before.
 */
#include "quorvel/util/ActionRoundBy.h"

#include <cmath>

#include "engine/Node.h"
#include "quorvel/base/Create.h"

namespace QuorvelLib {

ActionRoundBy* ActionRoundBy::create(float duration, const engine::Vec2& centre, float radius) {
    auto* a = new ActionRoundBy();
    return finishCreate(a, a->initWithDuration(duration, centre, radius));
}

bool ActionRoundBy::initWithDuration(float duration, const engine::Vec2& c, float r) {
    if (!engine::ActionInterval::initWithDuration(duration)) return false;
    centre = c;
    radius = r;
    return true;
}

ActionRoundBy* ActionRoundBy::clone() const { return create(duration_, centre, radius); }

void ActionRoundBy::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    target->setPosition(centre + engine::Vec2(radius, 0.f));
}

void ActionRoundBy::update(float t) {
    if (!target_) return;
    const float degrees = t * 360.f;
    // One action is one full turn: a t of 0.25 gives 90 degrees, sine 1 and cosine 0, which is the
    // point one radius to the right of the centre.
    const float angle = static_cast<float>(static_cast<double>(degrees) * M_PI / 180.0);
    const float x = static_cast<float>(static_cast<double>(centre.x) +
                                       static_cast<double>(radius) * std::sin(angle));
    const float y = static_cast<float>(static_cast<double>(centre.y) +
                                       static_cast<double>(radius) * std::cos(angle));
    target_->setPosition(engine::Vec2(x, y));
}

}  // namespace QuorvelLib
