// The camera turn of a card flip: a camera orbiting the node on a sphere. The
// headless engine keeps the camera level and in front, so of the orbit only
// the turn about the node's vertical axis remains: the node's orbit angle
// runs from angleZ to angleZ + deltaAngleZ. A negative radius puts the
// camera behind the node, which turns the angle by half a circle; the
// X angles and the radius change have nothing left to move.
#pragma once

#include "engine/Action.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    OrbitCamera* clone() const override;
    // The same turn run backwards.
    OrbitCamera* reverse() const override;

    float getRadius() const { return radius_; }
    float getAngleZ() const { return angleZ_; }
    float getDeltaAngleZ() const { return deltaAngleZ_; }

protected:
    OrbitCamera() = default;
    // The orbit angle the turn shows at its fraction t.
    float angleAt(float t) const;

    float radius_ = 1.f;
    float deltaRadius_ = 0.f;
    float angleZ_ = 0.f;
    float deltaAngleZ_ = 0.f;
    float angleX_ = 0.f;
    float deltaAngleX_ = 0.f;
};

}  // namespace engine
