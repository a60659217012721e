/*
 * Gives controls their touch geometry and drag bookkeeping. View points go through the director
 * into GL space and from there into node space, and the hit test builds on that conversion. During
 * a drag, the record methods turn successive positions into per-step deltas, which rely on the
 * last position having been set when the drag began. Entering and leaving the stage switches
 * touches on and off.
 */
#include "quorvel/base/Layer.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"

namespace QuorvelLib {

Layer* Layer::create() {
    auto* layer = new Layer();
    return finishCreate(layer, layer->init());
}

engine::Vec2 Layer::viewPoint2Local(const engine::Vec2& viewPoint) {
    return convertToNodeSpace(engine::Director::getInstance()->convertToGL(viewPoint));
}

engine::Vec2 Layer::viewPoint2ParentLocal(const engine::Vec2& viewPoint) {
    engine::Vec2 gl = engine::Director::getInstance()->convertToGL(viewPoint);
    engine::Node* parent = getParent();
    return parent == nullptr ? gl : parent->convertToNodeSpace(gl);
}

bool Layer::isPointInMe(const engine::Vec2& viewPoint) {
    engine::Vec2 p = viewPoint2Local(viewPoint);
    // The point is already in local space, so it is compared with the unscaled content size. With
    // a size of 100 by 50, (100, 25) is outside, and an empty layer contains no point.
    const engine::Size& size = getContentSize();
    return p.x > 0.f && p.x < size.width && p.y > 0.f && p.y < size.height;
}

float Layer::getLastPosX() const { return lastPosX; }
void Layer::setLastPosX(float value) { lastPosX = value; }
float Layer::getDeltaPosX() const { return deltaPosX; }
void Layer::setDeltaPosX(float value) { deltaPosX = value; }
float Layer::getLastPosY() const { return lastPosY; }
void Layer::setLastPosY(float value) { lastPosY = value; }
float Layer::getDeltaPosY() const { return deltaPosY; }
void Layer::setDeltaPosY(float value) { deltaPosY = value; }
float Layer::getDragTime() const { return dragTime; }
void Layer::setDragTime(float value) { dragTime = value; }

void Layer::recordDeltaX(float time) {
    float x = getPositionX();
    // The delta is taken before lastPosX is overwritten: with a last position of 100 and a current
    // one of 112 it is 12, and 112 becomes the next base. dragTime is shared with recordDeltaY, so
    // the later call sets it.
    deltaPosX = x - lastPosX;
    dragTime = time;
    lastPosX = x;
}

void Layer::recordDeltaY(float time) {
    float y = getPositionY();
    deltaPosY = y - lastPosY;
    dragTime = time;
    lastPosY = y;
}

void Layer::onEnter() {
    // The flag is set before the base class enters, so that the base already sees touches enabled.
    setTouchEnabled(true);
    engine::Layer::onEnter();
}

void Layer::onExit() {
    setTouchEnabled(false);
    engine::Layer::onExit();
}

void Layer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addStandardDelegate(this, 1024);
}

void Layer::translate(float dx, float dy) { setPosition(getPositionX() + dx, getPositionY() + dy); }

engine::Vec2 Layer::positionOfNode(engine::Node* node) const {
    if (node == nullptr) return getPosition();
    engine::Node* parent = getParent();
    // A position is expressed in the parent's space; without a parent it is taken as a world
    // position.
    if (parent == nullptr) return node->convertToNodeSpace(getPosition());
    return node->convertToNodeSpace(parent->convertToWorldSpace(getPosition()));
}

float Layer::angleOfNode(engine::Node* node) const {
    float angle = 0.f;
    // Stops before node, whose own rotation is not counted. A layer at 30 degrees in a parent at
    // 15 gives 45 for its grandparent. If node is null or no ancestor, the sum runs up to the
    // root.
    for (const engine::Node* n = this; n != nullptr && n != node; n = n->getParent())
        angle += n->getRotation();
    return angle;
}

void Layer::setAnchorPointToLocalPosition(const engine::Vec2& point) {
    const engine::Size& size = getContentSize();
    // Avoids dividing by zero; the anchor stays as it was. Otherwise (50, 25) in a 200 by 100
    // layer becomes (0.25, 0.25).
    if (size.width == 0.f || size.height == 0.f) return;
    setAnchorPoint(engine::Vec2(point.x / size.width, point.y / size.height));
}

}  // namespace QuorvelLib
