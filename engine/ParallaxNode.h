// A node whose children move at their own rates as the node, or any node
// above it, moves: a child with ratio (0.5, 1) follows half of every
// horizontal move, one with (2, 1) twice as much, one with (1, 1) stays put
// relative to this node. Layers of a scrolling backdrop use it to show depth.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();
    ~ParallaxNode() override;

    // The child sits at offset + (ratio - 1) x the node's position summed
    // over its ancestors, recomputed whenever that sum changes.
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    // Children added without a ratio simply move with the node.
    using Node::addChild;

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // False when the node is no parallax child here.
    bool getParallaxRatio(const Node* child, Vec2* ratio) const;
    bool getParallaxOffset(const Node* child, Vec2* offset) const;

    // The position summed over the node and its ancestors, ignoring scale
    // and rotation: what the layers follow.
    Vec2 absolutePosition() const;
    // Places the layers for the current absolute position.
    void updateLayers();

    void visit(Recorder& recorder, const AffineTransform& parentToWorld) override;

protected:
    ParallaxNode() = default;

private:
    struct Layer {
        Node* child;  // not held: the children list holds it
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Layer> layers_;
    Vec2 lastPosition_;
    bool placed_ = false;
};

}  // namespace engine
