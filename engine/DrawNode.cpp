/*
 * Stores each accepted polygon and, at every draw, replays the whole list into the recorder in the
 * order added, until clear() empties it.
 */
#include "engine/DrawNode.h"

#include <algorithm>

#include "engine/Recorder.h"

namespace engine {

DrawNode* DrawNode::create() {
    DrawNode* d = new DrawNode();
    if (d->init()) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

bool DrawNode::init() { return Node::init(); }

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill,
                           float borderWidth, const Color4F& border) {
    // Fewer than three points enclose no area; dropping them here also lets draw() read
    // vertices[0] unchecked.
    if (vertices.size() < 3) return;
    polygons_.push_back(Polygon{vertices, fill, borderWidth, border});
}

void DrawNode::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    for (const Polygon& p : polygons_) {
        float minX = p.vertices[0].x, maxX = minX, minY = p.vertices[0].y, maxY = minY;
        for (const Vec2& v : p.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        // The box is in the node's own space and ignores borderWidth: points (2,1), (10,1), (10,5)
        // give Rect(2, 1, 8, 4) whatever the border.
        RecordEntry& e = recorder.recordDraw(*this, nodeToWorld, "DrawNode",
                                             Rect(minX, minY, maxX - minX, maxY - minY));
        e.blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

}  // namespace engine
