/*
 * Converts between view, world and node coordinates and builds hit and overlap tests on that. View
 * points pass through toGL before a node's own conversion, while positions of nodes go through
 * worldPosition, so that nodes under different parents can be compared in one space.
 */
#include "quorvel/util/NodeGeometry.h"

#include "engine/Director.h"
#include "quorvel/util/Geometry.h"

namespace QuorvelLib {

namespace {

engine::Vec2 toGL(const engine::Vec2& viewPoint) {
    return engine::Director::getInstance()->convertToGL(viewPoint);
}

// A node's position is given in its parent's space, so the parent does the conversion; without a
// parent it is taken as a world position.
engine::Vec2 worldPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

engine::Vec2 viewPoint2Local(const engine::Node* node, const engine::Vec2& point) {
    return node->convertToNodeSpace(toGL(point));
}

engine::Vec2 viewPoint2ParentLocal(const engine::Node* node, const engine::Vec2& point) {
    engine::Vec2 gl = toGL(point);
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(gl) : gl;
}

bool isPointInNode(engine::Node* node, const engine::Vec2& point, float scaleX, float scaleY) {
    if (!node) return false;
    const float oldX = node->getScaleX(), oldY = node->getScaleY();
    // A larger scale shrinks the local offset and so widens the touch area. For a node 100 wide at
    // scale 1 and anchored in its middle, a touch 80 to the right lands at 130, outside; with
    // scaleX 2 it lands at 90, inside.
    node->setScaleX(oldX * scaleX);
    node->setScaleY(oldY * (scaleY == 0.0f ? scaleX : scaleY));
    engine::Vec2 local = viewPoint2Local(node, point);
    node->setScaleX(oldX);
    node->setScaleY(oldY);
    const engine::Size& size = node->getContentSize();
    return local.x > 0 && local.x < size.width && local.y > 0 && local.y < size.height;
}

engine::Vec2 positionOfNode(const engine::Node* space, const engine::Node* target) {
    return space->convertToNodeSpace(worldPosition(target));
}

float nodedistance(const engine::Node* a, const engine::Node* b) {
    engine::Vec2 pa = worldPosition(a), pb = worldPosition(b);
    return static_cast<float>(distance(pa.x, pa.y, pb.x, pb.y));
}

bool checkNodeCollision(const engine::Node* a, const engine::Node* b) {
    auto corners = [](const engine::Node* n, NPOINT out[4]) {
        const engine::Size& s = n->getContentSize();
        // The corners go round the rectangle in order, so neighbours in the array form its edges.
        // Converting each one carries rotation and scale into the polygon.
        const engine::Vec2 local[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
        for (int i = 0; i < 4; ++i) {
            engine::Vec2 w = n->convertToWorldSpace(local[i]);
            out[i] = NPOINT{w.x, w.y};
        }
    };
    NPOINT pa[4], pb[4];
    corners(a, pa);
    corners(b, pb);
    return polygonCollision(Polygon{4, pa}, Polygon{4, pb});
}

}  // namespace QuorvelLib
