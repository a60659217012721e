// The engine's own node loaders: layers, coloured layers, sprites, the two
// label kinds, and the node that holds a nested layout file.
#pragma once

#include "engine/Node.h"
#include "engine/NodeLoader.h"

namespace engine {

class TimelineManager;

// "Layer": "touchEnabled" and "accelerometerEnabled" (check).
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();

    LayerLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               LayoutReader* reader) override;
};

// "LayerColor": "color" (color3), "opacity" (byte), "blendFunc".
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* loader();

    LayerColorLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                const Color3B& color, LayoutReader* reader) override;
    void onHandlePropTypeByte(Node* node, Node* parent, const std::string& name, uint8_t value,
                              LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                   const BlendFunc& blendFunc, LayoutReader* reader) override;
};

// "Sprite": "displayFrame" (spriteFrame), "flip", "color", "opacity",
// "blendFunc".
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();

    SpriteLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                     SpriteFrame* frame, LayoutReader* reader) override;
    void onHandlePropTypeFlip(Node* node, Node* parent, const std::string& name, const bool* flip,
                              LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                const Color3B& color, LayoutReader* reader) override;
    void onHandlePropTypeByte(Node* node, Node* parent, const std::string& name, uint8_t value,
                              LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                   const BlendFunc& blendFunc, LayoutReader* reader) override;
};

// "LabelTTF": "string" (text or string), "fontName" (font), "fontSize"
// (scaledFloat), "dimensions" (size), "horizontalAlignment" and
// "verticalAlignment" (integerLabeled), "color", "opacity", "blendFunc".
class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* loader();

    LabelTTFLoader() = default;

    // A run of text and style properties renders once, before the next other
    // property or the node's children.
    void parseProperty(Node* node, Node* parent, const LayoutProperty& property,
                       LayoutReader* reader) override;
    void onPropertiesParsed(Node* node, LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                              const std::string& value, LayoutReader* reader) override;
    void onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                const std::string& value, LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                 const std::string& fontName, LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(Node* node, Node* parent, const std::string& name, float value,
                                     LayoutReader* reader) override;
    void onHandlePropTypeSize(Node* node, Node* parent, const std::string& name, const Size& size,
                              LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const std::string& name,
                                        int value, LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                const Color3B& color, LayoutReader* reader) override;
    void onHandlePropTypeByte(Node* node, Node* parent, const std::string& name, uint8_t value,
                              LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                   const BlendFunc& blendFunc, LayoutReader* reader) override;
};

// "LabelBMFont": "fntFile", "string" (text or string), "color", "opacity",
// "blendFunc".
class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();

    LabelBMFontLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeFntFile(Node* node, Node* parent, const std::string& name,
                                 const std::string& path, LayoutReader* reader) override;
    void onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                              const std::string& value, LayoutReader* reader) override;
    void onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                const std::string& value, LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                const Color3B& color, LayoutReader* reader) override;
    void onHandlePropTypeByte(Node* node, Node* parent, const std::string& name, uint8_t value,
                              LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                   const BlendFunc& blendFunc, LayoutReader* reader) override;
};

// The node of a nested layout file: it holds the file's root node as its
// only child, takes that root's content size, and keeps the file's own
// timeline manager.
class LayoutFileNode : public Node {
public:
    static LayoutFileNode* create();
    ~LayoutFileNode() override;

    void setFileRoot(Node* root, TimelineManager* timelines);
    Node* getFileRoot() const { return fileRoot_; }
    TimelineManager* getTimelineManager() const { return timelines_; }

protected:
    LayoutFileNode() = default;

private:
    Node* fileRoot_ = nullptr;  // a child, not held separately
    TimelineManager* timelines_ = nullptr;
};

// "LayoutFile": "file" (layoutFile).
class LayoutFileLoader : public NodeLoader {
public:
    static LayoutFileLoader* loader();

    LayoutFileLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeLayoutFile(Node* node, Node* parent, const std::string& name,
                                    Node* fileRoot, TimelineManager* fileTimelines,
                                    LayoutReader* reader) override;
};

// "ParticleSystem": an emitter, emitting from the moment it is read; "active"
// (check) false reads it stopped.
class ParticleSystemLoader : public NodeLoader {
public:
    static ParticleSystemLoader* loader();

    ParticleSystemLoader() = default;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name, bool value,
                               LayoutReader* reader) override;
};

}  // namespace engine
