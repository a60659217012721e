/*
 * Implements the placeholder actor's mirroring and the loader that feeds it from a layout. The
 * loader drops layout-file properties, sends the two flip flags to the actor and leaves the rest
 * to the base loader.
 */
#include "quorvel/controls/LayoutMarkers.h"

#include <cmath>

#include "quorvel/base/Create.h"

namespace QuorvelLib {

void VirtualActor::setFlipX(bool flip) {
    // Repeating the current state leaves the scale alone.
    if (flip == flipX) return;
    flipX = flip;
    // Taking the absolute value first makes the result negative whatever the sign was: 0.5 and
    // -0.5 both give -0.5, where plain negation would undo an existing mirror. The scale is read
    // at this moment, so its size should be set before the flip.
    if (flip) setScaleX(-std::fabs(getScaleX()));
}

void VirtualActor::setFlipY(bool flip) {
    if (flip == flipY) return;
    flipY = flip;
    if (flip) setScaleY(-std::fabs(getScaleY()));
}

VirtualActorLoader* VirtualActorLoader::loader() { return makeLoader<VirtualActorLoader>(); }

engine::Node* VirtualActorLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return VirtualActor::create();
}

// Returning before the base call keeps a layout-file property from reaching the base loader at
// all.
void VirtualActorLoader::parseProperty(engine::Node* node, engine::Node* parent,
                                       const engine::LayoutProperty& property,
                                       engine::LayoutReader* reader) {
    // The placeholder stands for an actor; its file is not built here.
    if (property.kind == engine::PropertyKind::LayoutFile) return;
    engine::NodeLoader::parseProperty(node, parent, property, reader);
}

void VirtualActorLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                               const std::string& name, bool value,
                                               engine::LayoutReader* reader) {
    // The cast relies on the node coming from createNode above.
    auto* actor = static_cast<VirtualActor*>(node);
    if (name == "flipX") {
        actor->setFlipX(value);
    } else if (name == "flipY") {
        actor->setFlipY(value);
    } else {
        engine::NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
