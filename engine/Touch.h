// One finger on the screen. Points are kept in view space (y down, origin at
// the top left of the window, in design units); the drawing-space forms flip y.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& viewPoint);

    int getID() const { return id_; }
    // Drawing space (y up).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    // View space (y down).
    const Vec2& getLocationInView() const { return point_; }
    const Vec2& getPreviousLocationInView() const { return previous_; }
    const Vec2& getStartLocationInView() const { return start_; }

    // Moves the touch; the old point becomes the previous one.
    void setTouchInfo(int id, const Vec2& viewPoint);

private:
    Touch(int id, const Vec2& viewPoint)
        : id_(id), point_(viewPoint), previous_(viewPoint), start_(viewPoint) {}

    int id_;
    Vec2 point_;
    Vec2 previous_;
    Vec2 start_;
};

using TouchList = std::vector<Touch*>;

// The receiving side of touch dispatch. A delegate registered as targeted
// gets one touch at a time and claims it by returning true from
// onTouchBegan; the rest of that touch then goes to it alone (and, when it
// swallows, to no one else). A delegate registered as standard gets every
// touch that no swallowing delegate claimed, grouped per event.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}

    virtual void onTouchesBegan(const TouchList&) {}
    virtual void onTouchesMoved(const TouchList&) {}
    virtual void onTouchesEnded(const TouchList&) {}
    virtual void onTouchesCancelled(const TouchList&) {}
};

}  // namespace engine
