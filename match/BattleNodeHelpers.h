// Small null-safe steps on the nodes of the match scenes: their layouts and
// the actors they make may lack a control, which is then skipped.
#pragma once

#include <string>

#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "quorvel/base/NodeContainer.h"
#include "quorvel/controls/Actor.h"

namespace ferv {
namespace battlenodes {

inline void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

inline void scaleNode(engine::Node* node, float scale) {
    if (node != nullptr) node->setScale(scale);
}

inline void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node))
        if (label->getString() != text) label->setString(text);
}

inline void setText(const QuorvelLib::NodeContainer* container, const std::string& name,
                    const std::string& text) {
    if (container != nullptr) setText(container->getControlByName(name), text);
}

inline void playOnce(QuorvelLib::Actor* actor, const char* timeline) {
    if (actor != nullptr) actor->playActionWithTimes(timeline, 1);
}

inline void loopTimeline(QuorvelLib::Actor* actor, const char* timeline) {
    if (actor != nullptr) actor->playActionWithTimes(timeline, -1);
}

// An actor of a layout file that frees itself when its timeline ends; null
// when the file cannot be read.
inline QuorvelLib::Actor* oneShotActor(const char* file, engine::LayoutSelectorResolver* resolver) {
    QuorvelLib::Actor* actor = QuorvelLib::Actor::create(file, resolver);
    if (actor == nullptr || actor->getChildrenCount() == 0) return nullptr;
    actor->setAutoFree(true);
    return actor;
}

}  // namespace battlenodes
}  // namespace ferv
