/*
 * Runs a timed action that turns its progress t into an angle and writes it to the target with
 * setOrbitAngle. startWithTarget() shows the angle for t = 0 at once, and update() then shows the
 * one for the t it is given.
 */
#include "engine/OrbitCamera.h"

#include "engine/Node.h"

namespace engine {

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    OrbitCamera* a = new OrbitCamera();
    a->initWithDuration(duration);
    a->radius_ = radius;
    a->deltaRadius_ = deltaRadius;
    a->angleZ_ = angleZ;
    a->deltaAngleZ_ = deltaAngleZ;
    a->angleX_ = angleX;
    a->deltaAngleX_ = deltaAngleX;
    a->autorelease();
    return a;
}

// Linear in t, so a t above 1 runs past the end. With angleZ 0, deltaAngleZ 90 and radius -1, t =
// 0.5 gives 45 + 180 = 225.
float OrbitCamera::angleAt(float t) const {
    // An eased turn may overshoot its end and come back.
    const float angle = t == 1.f ? angleZ_ + deltaAngleZ_ : angleZ_ + deltaAngleZ_ * t;
    // From behind, the node shows its other side.
    return radius_ < 0.f ? angle + 180.f : angle;
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) target->setOrbitAngle(angleAt(0.f));
}

void OrbitCamera::update(float t) {
    if (target_ != nullptr) target_->setOrbitAngle(angleAt(t));
}

OrbitCamera* OrbitCamera::clone() const {
    return create(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

OrbitCamera* OrbitCamera::reverse() const {
    // Starts from the end values and negates the changes: 0 turning by 90 becomes 90 turning by
    // -90.
    return create(duration_, radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_,
                  -deltaAngleZ_, angleX_ + deltaAngleX_, -deltaAngleX_);
}

}  // namespace engine
