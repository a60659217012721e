/*
 * Clips a node's children to the shape of a sprite frame. The loader stores the frame and the two
 * flip flags as it reads them, and onNodeLoaded then turns them into the stencil, so all three
 * must be set before it runs.
 */
#include "quorvel/controls/ZelkSpriteClipper.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "quorvel/base/Create.h"

namespace QuorvelLib {

ZelkSpriteClipper* ZelkSpriteClipper::create() {
    auto* clipper = new ZelkSpriteClipper();
    return finishCreate(clipper, clipper->init());
}

// Gives back the reference that setSpriteStencil took on the frame.
ZelkSpriteClipper::~ZelkSpriteClipper() { engine::releaseAndClear(stencilFrame); }

void ZelkSpriteClipper::setSpriteStencil(engine::SpriteFrame* frame) {
    engine::assignRetained(stencilFrame, frame);
}

// The stored values are read here once. Setting a frame or flip afterwards changes the member but
// not the stencil already built.
void ZelkSpriteClipper::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (!stencilFrame) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(stencilFrame);
    if (!sprite) return;
    sprite->setFlipX(flipX);
    sprite->setFlipY(flipY);
    const engine::Size size = sprite->getContentSize();
    // The node takes the size of the picture, replacing any size set earlier. A sprite is anchored
    // at its centre by default, so a 100 by 60 picture placed at 50, 30 covers the node exactly
    // from its origin.
    setContentSize(size);
    sprite->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    setStencil(sprite);
    setAlphaThreshold(kStencilAlphaThreshold);
}

ZelkSpriteClipperLoader* ZelkSpriteClipperLoader::loader() {
    return makeLoader<ZelkSpriteClipperLoader>();
}

engine::Node* ZelkSpriteClipperLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkSpriteClipper::create();
}

void ZelkSpriteClipperLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                          const std::string& name,
                                                          engine::SpriteFrame* frame,
                                                          engine::LayoutReader* reader) {
    if (name == "displayFrame")
        static_cast<ZelkSpriteClipper*>(node)->setSpriteStencil(frame);
    else
        engine::NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
}

void ZelkSpriteClipperLoader::onHandlePropTypeFlip(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, const bool* flip,
                                                   engine::LayoutReader* reader) {
    auto* clipper = static_cast<ZelkSpriteClipper*>(node);
    // The array holds the horizontal flag first and the vertical one second.
    if (name == "flip") {
        clipper->setFlipX(flip[0]);
        clipper->setFlipY(flip[1]);
    } else {
        engine::NodeLoader::onHandlePropTypeFlip(node, parent, name, flip, reader);
    }
}

}  // namespace QuorvelLib
