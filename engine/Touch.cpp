/*
 * Creates autoreleased touches and converts their stored view points at each read, so results
 * follow the director's current conversion.
 */
#include "engine/Touch.h"

#include "engine/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint) {
    Touch* t = new Touch(id, viewPoint);
    t->autorelease();
    return t;
}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(previous_); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(start_); }

void Touch::setTouchInfo(int id, const Vec2& viewPoint) {
    id_ = id;
    // Saved before point_ is overwritten, or getDelta would give zero.
    previous_ = point_;
    point_ = viewPoint;
}

}  // namespace engine
