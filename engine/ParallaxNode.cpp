/*
 * Gives children their own scroll rate by rewriting their local positions as this node's summed
 * position changes. addChild() with a ratio records a layer, and visit() runs updateLayers()
 * before the base visit, so children are drawn where the current sum puts them. The layers hold
 * raw pointers, so both removal methods drop the entries before the base class lets the children
 * go.
 */
#include "engine/ParallaxNode.h"

#include <algorithm>

namespace engine {

ParallaxNode* ParallaxNode::create() {
    auto* node = new ParallaxNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ParallaxNode::~ParallaxNode() = default;

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset) {
    if (child == nullptr) return;
    Node::addChild(child, localZOrder);
    // A child the base class did not take must not get a layer.
    if (child->getParent() != this) return;
    layers_.push_back(Layer{child, ratio, offset});
    // Placed here because updateLayers() returns early while the sum is unchanged. With ratio 0.5,
    // offset 10 and sum 100, x becomes 10 - 50 = -40.
    const Vec2 at = absolutePosition();
    child->setPosition(Vec2(offset.x + at.x * (ratio.x - 1.f), offset.y + at.y * (ratio.y - 1.f)));
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(),
                                 [child](const Layer& layer) { return layer.child == child; }),
                  layers_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    layers_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

bool ParallaxNode::getParallaxRatio(const Node* child, Vec2* ratio) const {
    for (const Layer& layer : layers_) {
        if (layer.child != child) continue;
        if (ratio != nullptr) *ratio = layer.ratio;
        return true;
    }
    return false;
}

bool ParallaxNode::getParallaxOffset(const Node* child, Vec2* offset) const {
    for (const Layer& layer : layers_) {
        if (layer.child != child) continue;
        if (offset != nullptr) *offset = layer.offset;
        return true;
    }
    return false;
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 sum = getPosition();
    for (const Node* node = getParent(); node != nullptr; node = node->getParent())
        sum = Vec2(sum.x + node->getPosition().x, sum.y + node->getPosition().y);
    return sum;
}

void ParallaxNode::updateLayers() {
    const Vec2 at = absolutePosition();
    // placed_ forces the first pass, when lastPosition_ holds no earlier sum yet.
    if (placed_ && at == lastPosition_) return;
    for (const Layer& layer : layers_) {
        layer.child->setPosition(Vec2(layer.offset.x + at.x * (layer.ratio.x - 1.f),
                                      layer.offset.y + at.y * (layer.ratio.y - 1.f)));
    }
    lastPosition_ = at;
    placed_ = true;
}

void ParallaxNode::visit(Recorder& recorder, const AffineTransform& parentToWorld) {
    updateLayers();
    Node::visit(recorder, parentToWorld);
}

}  // namespace engine
