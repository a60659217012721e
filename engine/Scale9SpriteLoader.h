// The layout loader of the nine-slice sprite, for panels and boxes that
// stretch to their text.
#pragma once

#include "engine/NodeLoader.h"

namespace engine {

// "Scale9Sprite": "spriteFrame" (spriteFrame), "insetLeft", "insetTop",
// "insetRight", "insetBottom" (float: the cap insets in points; all 0 cut
// the picture in thirds), "color", "opacity". Its "contentSize" stretches
// the slices; give it after the picture, which otherwise sets the size.
class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* loader();

    Scale9SpriteLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                     SpriteFrame* frame, LayoutReader* reader) override;
    void onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name, float value,
                               LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                const Color3B& color, LayoutReader* reader) override;
    void onHandlePropTypeByte(Node* node, Node* parent, const std::string& name, uint8_t value,
                              LayoutReader* reader) override;
};

}  // namespace engine
