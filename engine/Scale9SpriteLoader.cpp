/*
 * Applies properties read from a layout to a nine-slice sprite. Each handler takes the names it
 * knows and passes the others to NodeLoader. The inset setters compute from the size of the
 * current picture, so spriteFrame has to be applied before the insets.
 */
#include "engine/Scale9SpriteLoader.h"

#include "engine/Scale9Sprite.h"

namespace engine {

Scale9SpriteLoader* Scale9SpriteLoader::loader() {
    auto* l = new Scale9SpriteLoader();
    // The pool gives up the only reference, so a caller that keeps the loader must retain it.
    l->autorelease();
    return l;
}

Node* Scale9SpriteLoader::createNode(Node*, LayoutReader*) { return Scale9Sprite::create(); }

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                     const std::string& name, SpriteFrame* frame,
                                                     LayoutReader* reader) {
    if (name != "spriteFrame") {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
        return;
    }
    // A missing picture leaves the sprite empty, as for a plain sprite.
    if (frame) static_cast<Scale9Sprite*>(node)->setSpriteFrame(frame);
}

void Scale9SpriteLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name,
                                               float value, LayoutReader* reader) {
    // The cast is unchecked and relies on the node coming from createNode. Each inset recuts the
    // slices and keeps the other three: on a 90 wide picture in thirds, insetLeft 10 leaves a
    // middle of 50, then insetRight 20 widens it to 60.
    auto* sprite = static_cast<Scale9Sprite*>(node);
    if (name == "insetLeft")
        sprite->setInsetLeft(value);
    else if (name == "insetTop")
        sprite->setInsetTop(value);
    else if (name == "insetRight")
        sprite->setInsetRight(value);
    else if (name == "insetBottom")
        sprite->setInsetBottom(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void Scale9SpriteLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                                const Color3B& color, LayoutReader* reader) {
    if (name == "color")
        node->setColor(color);
    else
        NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void Scale9SpriteLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& name,
                                              uint8_t value, LayoutReader* reader) {
    // Set on the node alone; the cascading enabled in Scale9Sprite::init takes it to the slices.
    if (name == "opacity")
        node->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

}  // namespace engine
