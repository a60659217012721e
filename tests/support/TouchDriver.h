#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Types.h"

namespace testsupport {

class FrameDriver;

// Real touches through the Director's touch dispatcher, in view coordinates
// (y down from the top left of the window). When a frame driver is given,
// one frame runs after every touch event, as on a device.
class TouchDriver {
public:
    explicit TouchDriver(FrameDriver* frames = nullptr) : frames_(frames) {}

    // The view point of a node's centre (its content rectangle's middle).
    static engine::Vec2 viewPointOf(const engine::Node* node);

    // Began then ended at one point.
    void tapAt(const engine::Vec2& viewPoint);
    // Taps the centre of the node found by name path (see findNode); false
    // when there is no such node.
    bool tap(const std::string& namePath, engine::Node* root = nullptr);
    void tapNode(const engine::Node* node);

    // Began at from, `steps` moves ending at to, then ended at to.
    void drag(const engine::Vec2& fromView, const engine::Vec2& toView, int steps = 5);
    // Drags a node's centre by a view-space offset; false when not found.
    bool dragNode(const std::string& namePath, const engine::Vec2& viewOffset, int steps = 5,
                  engine::Node* root = nullptr);

    // Single events, for sequences the helpers above do not cover.
    void down(const engine::Vec2& viewPoint, int id = 0);
    void move(const engine::Vec2& viewPoint, int id = 0);
    void up(const engine::Vec2& viewPoint, int id = 0);
    void cancel(const engine::Vec2& viewPoint, int id = 0);

private:
    void afterEvent();
    FrameDriver* frames_;
};

}  // namespace testsupport
