// Node loaders of the engine's controls and menu items.
#pragma once

#include "engine/NodeLoader.h"
#include "engine/NodeLoaders.h"

namespace engine {

// "Control": "enabled" and "selected" (check); "ccControl" (blockControl)
// binds the resolved handler to the block's events.
class ControlLoader : public LayerLoader {
public:
    static ControlLoader* loader();
    ControlLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               LayoutReader* reader) override;
    void onHandlePropTypeBlockControl(Node* node, Node* parent, const std::string& name,
                                      const BlockControlData& block, LayoutReader* reader) override;
};

// "ControlButton": per state ("|normal", "|highlighted", "|disabled",
// "|selected" after the name) "title|…" (text or string), "titleColor|…"
// (color3), "titleTTF|…" (font), "titleTTFSize|…" (scaledFloat),
// "backgroundSpriteFrame|…" (spriteFrame); "preferredSize" (size),
// "labelAnchorPoint" (point), "zoomOnTouchDown" (check).
class ControlButtonLoader : public ControlLoader {
public:
    static ControlButtonLoader* loader();
    ControlButtonLoader() = default;
    // The state bit a "|state" suffix names; false when the name has none.
    static bool stateOf(const std::string& name, const std::string& prefix, unsigned& state);

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               LayoutReader* reader) override;
    void onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                              const std::string& value, LayoutReader* reader) override;
    void onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                const std::string& value, LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                const Color3B& color, LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                 const std::string& fontName, LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(Node* node, Node* parent, const std::string& name, float value,
                                     LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                     SpriteFrame* frame, LayoutReader* reader) override;
    void onHandlePropTypeSize(Node* node, Node* parent, const std::string& name, const Size& size,
                              LayoutReader* reader) override;
    void onHandlePropTypePoint(Node* node, Node* parent, const std::string& name, const Vec2& point,
                               LayoutReader* reader) override;
};

// "MenuItem": "block" binds the resolved callback; "isEnabled" (check).
class MenuItemLoader : public NodeLoader {
public:
    static MenuItemLoader* loader();
    MenuItemLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeBlock(Node* node, Node* parent, const std::string& name,
                               const BlockData& block, LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               LayoutReader* reader) override;
};

// "MenuItemImage": "normalSpriteFrame", "selectedSpriteFrame" and
// "disabledSpriteFrame" (spriteFrame).
class MenuItemImageLoader : public MenuItemLoader {
public:
    static MenuItemImageLoader* loader();
    MenuItemImageLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                     SpriteFrame* frame, LayoutReader* reader) override;
};

}  // namespace engine
