// The layer the library's controls are built on: it takes touches while it is
// on screen, converts view points into its own or its parent's space, tests
// whether a point lies inside it, and records the last position and per-step
// movement of a drag so that a control can carry the drag on with inertia.
#pragma once

#include "engine/Layer.h"
#include "engine/Types.h"

namespace QuorvelLib {

class Layer : public engine::Layer {
public:
    static Layer* create();

    // Strictly inside: a point on the border is outside.
    virtual bool isPointInMe(const engine::Vec2& viewPoint);
    virtual engine::Vec2 viewPoint2Local(const engine::Vec2& viewPoint);
    virtual engine::Vec2 viewPoint2ParentLocal(const engine::Vec2& viewPoint);
    virtual float getLastPosX() const;
    virtual void setLastPosX(float value);
    virtual float getDeltaPosX() const;
    virtual void setDeltaPosX(float value);
    virtual float getLastPosY() const;
    virtual void setLastPosY(float value);
    virtual float getDeltaPosY() const;
    virtual void setDeltaPosY(float value);
    virtual float getDragTime() const;
    virtual void setDragTime(float value);
    // Called on every move of a drag with the time of that step.
    virtual void recordDeltaX(float time);
    virtual void recordDeltaY(float time);

    void onEnter() override;
    void onExit() override;
    // All touches at priority 1024, like the screens.
    void registerWithTouchDispatcher() override;

    void translate(float dx, float dy);
    // This layer's position in node's space.
    engine::Vec2 positionOfNode(engine::Node* node) const;
    // The rotation of this layer and of its ancestors below node.
    float angleOfNode(engine::Node* node) const;
    void setAnchorPointToLocalPosition(const engine::Vec2& point);

protected:
    Layer() = default;

    float lastPosX = 0.f;
    float deltaPosX = 0.f;
    float lastPosY = 0.f;
    float deltaPosY = 0.f;
    float dragTime = 0.f;
};

}  // namespace QuorvelLib
