/*
 * Spins a node without end and lets a layout set the speed: the loader hands secondsPerRotation to
 * setSecRotation, which stores it and restarts the spin at once.
 */
#include "quorvel/controls/RotateNode.h"

#include <cmath>

#include "engine/ActionInterval.h"
#include "quorvel/base/Create.h"

namespace QuorvelLib {

void RotateNode::setSecRotation(float seconds) {
    secRotation = seconds;
    doRotation();
}

void RotateNode::doRotation() {
    // Stopping by tag leaves the node's other actions running and keeps repeated calls from
    // stacking rotations.
    stopActionByTag(kRotationTag);
    setRotation(0.f);
    // The sign moves from the duration to the angle: -2 gives a turn of -360 degrees in 2 seconds.
    auto* turn =
        engine::RotateBy::create(std::fabs(secRotation), secRotation > 0.f ? 360.f : -360.f);
    engine::Action* forever = engine::RepeatForever::create(turn);
    forever->setTag(kRotationTag);
    runAction(forever);
}

RotateNodeLoader* RotateNodeLoader::loader() { return makeLoader<RotateNodeLoader>(); }

engine::Node* RotateNodeLoader::createNode(engine::Node*, engine::LayoutReader*) {
    auto* node = new RotateNode();
    node->autorelease();
    return node;
}

void RotateNodeLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                             const std::string& name, float value,
                                             engine::LayoutReader* reader) {
    if (name == "secondsPerRotation")
        static_cast<RotateNode*>(node)->setSecRotation(value);
    else
        engine::NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
