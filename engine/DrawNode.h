// A node that draws simple filled shapes (polygons with a border). The
// recorder sees one draw per polygon, its bounds the polygon's box.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Polygon {
        std::vector<Vec2> vertices;
        Color4F fill;
        float borderWidth = 0.f;
        Color4F border;
    };

    static DrawNode* create();
    bool init() override;

    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void clear() { polygons_.clear(); }
    const std::vector<Polygon>& getPolygons() const { return polygons_; }

    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;

protected:
    DrawNode() = default;

private:
    std::vector<Polygon> polygons_;
};

}  // namespace engine
