/*
 * Turns taps, drags and single touches into events injected into the Director's touch dispatcher.
 * The compound gestures are built from down, move and up, so each event they send also passes
 * through afterEvent, which steps the frame driver when one was given. Calls that take a name path
 * resolve it with findNode first and send nothing when that gives null.
 */
#include "support/TouchDriver.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "support/FrameDriver.h"
#include "support/NodeLookup.h"

namespace testsupport {

using engine::Director;
using engine::Vec2;

namespace {
engine::TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

Vec2 TouchDriver::viewPointOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    Vec2 world = node->convertToWorldSpace(Vec2(s.width / 2.f, s.height / 2.f));
    return Director::getInstance()->convertToUI(world);
}

void TouchDriver::afterEvent() {
    if (frames_) frames_->step();
}

void TouchDriver::down(const Vec2& p, int id) {
    dispatcher()->injectTouchBegan(id, p);
    afterEvent();
}

void TouchDriver::move(const Vec2& p, int id) {
    dispatcher()->injectTouchMoved(id, p);
    afterEvent();
}

void TouchDriver::up(const Vec2& p, int id) {
    dispatcher()->injectTouchEnded(id, p);
    afterEvent();
}

void TouchDriver::cancel(const Vec2& p, int id) {
    dispatcher()->injectTouchCancelled(id, p);
    afterEvent();
}

void TouchDriver::tapAt(const Vec2& p) {
    down(p);
    up(p);
}

void TouchDriver::tapNode(const engine::Node* node) { tapAt(viewPointOf(node)); }

bool TouchDriver::tap(const std::string& namePath, engine::Node* root) {
    engine::Node* node = findNode(namePath, root);
    if (!node) return false;
    tapNode(node);
    return true;
}

void TouchDriver::drag(const Vec2& from, const Vec2& to, int steps) {
    // At least one move is sent, and the division below cannot be by zero.
    if (steps < 1) steps = 1;
    down(from);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps from x 0 to x 100 the moves land on 20, 40, 60, 80 and 100, so the last
        // move is already at the end point.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    up(to);
}

bool TouchDriver::dragNode(const std::string& namePath, const Vec2& offset, int steps,
                           engine::Node* root) {
    engine::Node* node = findNode(namePath, root);
    if (!node) return false;
    // Worked out once, before the first event, so a node that follows the touch does not bend the
    // path.
    Vec2 from = viewPointOf(node);
    drag(from, from + offset, steps);
    return true;
}

}  // namespace testsupport
