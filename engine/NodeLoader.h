// Node loaders: each creates the node of one layout class and applies the
// properties the layout gives it. A loader handles its own property names
// and hands every other property to the loader it derives from; the plain
// node loader reports a name no loader knew as an error of the read.
#pragma once

#include <string>

#include "engine/LayoutInterfaces.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class LayoutReader;
class Node;
class SpriteFrame;
class TimelineManager;

// The kinds of property values a layout file carries (see LAYOUT_FORMAT.md).
enum class PropertyKind {
    Position,
    Size,
    // "point": a plain point, neither a position nor a size.
    Vec2,
    Scale,
    Float,
    ScaledFloat,
    Degrees,
    Integer,
    IntegerLabeled,
    Check,
    Byte,
    Color3,
    Color4,
    Flip,
    BlendFunc,
    SpriteFrame,
    FontTTF,
    FntFile,
    String,
    Text,
    Block,
    BlockControl,
    LayoutFile,
};

// The kind's name as written in layout files ("position", "blockControl"...).
const char* propertyKindName(PropertyKind kind);
// False when the name is not a kind.
bool propertyKindFromName(const std::string& name, PropertyKind& kind);

enum class PositionReference { BottomLeft, TopLeft, TopRight, BottomRight, Percent, Scaled };
enum class SizeUnit { Absolute, Percent, RelativeToParent, Scaled };
enum class BlockTarget { None, Owner, Root };

// One property as read from the file, before the loader applies it.
struct LayoutProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Integer;

    Vec2 vec;  // Position, Point, Scale (x, y)
    PositionReference positionReference = PositionReference::BottomLeft;
    bool scaleByResolution = false;  // Scale
    Size size;
    SizeUnit sizeUnit = SizeUnit::Absolute;
    float number = 0.f;  // Float, ScaledFloat, Degrees
    int integer = 0;     // Integer, IntegerLabeled
    bool check = false;
    uint8_t byte = 0;
    Color3B color3;
    Color4B color4;
    bool flip[2] = {false, false};
    engine::BlendFunc blend;
    std::string text;   // String, Text, FontTTF, FntFile, LayoutFile, Block selector
    std::string sheet;  // SpriteFrame: the sheet, empty for a plain picture
    std::string file;   // SpriteFrame: the frame name in the sheet, or the picture
    BlockTarget target = BlockTarget::None;
    unsigned controlEvents = 0;
};

// A resolved menu callback block.
struct BlockData {
    std::string selector;
    Ref* target = nullptr;
    MenuHandler handler;  // empty when nothing answered the name
};

// A resolved control callback block.
struct BlockControlData {
    std::string selector;
    Ref* target = nullptr;
    ControlHandler handler;  // empty when nothing answered the name
    unsigned controlEvents = 0;
};

class NodeLoader : public Ref {
public:
    // A new autoreleased loader of plain nodes ("Node").
    static NodeLoader* loader();

    // Makes the node the layout names; null fails the read.
    virtual Node* loadNode(Node* parent, LayoutReader* reader);
    // Turns one read property into its value (positions against the parent
    // size, files under the reader's root folder, callbacks through the
    // resolvers) and hands it to the handler of its kind.
    virtual void parseProperty(Node* node, Node* parent, const LayoutProperty& property,
                               LayoutReader* reader);
    // After the last of the node's properties, before its children.
    virtual void onPropertiesParsed(Node*, LayoutReader*) {}

    NodeLoader() = default;

protected:
    virtual Node* createNode(Node* parent, LayoutReader* reader);

    // Handlers by kind. The plain node loader knows "position",
    // "contentSize", "anchorPoint", "scale", "rotation", "tag", "visible",
    // "ignoreAnchorPointForPosition" and "name"; every other name reaches
    // unexpectedProperty.
    virtual void onHandlePropTypePosition(Node* node, Node* parent, const std::string& name,
                                          const Vec2& position, LayoutReader* reader);
    virtual void onHandlePropTypeSize(Node* node, Node* parent, const std::string& name,
                                      const Size& size, LayoutReader* reader);
    virtual void onHandlePropTypePoint(Node* node, Node* parent, const std::string& name,
                                       const Vec2& point, LayoutReader* reader);
    virtual void onHandlePropTypeScale(Node* node, Node* parent, const std::string& name,
                                       const Vec2& scale, LayoutReader* reader);
    virtual void onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name,
                                       float value, LayoutReader* reader);
    virtual void onHandlePropTypeScaledFloat(Node* node, Node* parent, const std::string& name,
                                             float value, LayoutReader* reader);
    virtual void onHandlePropTypeDegrees(Node* node, Node* parent, const std::string& name,
                                         float degrees, LayoutReader* reader);
    virtual void onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name,
                                         int value, LayoutReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const std::string& name,
                                                int value, LayoutReader* reader);
    virtual void onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                       bool value, LayoutReader* reader);
    virtual void onHandlePropTypeByte(Node* node, Node* parent, const std::string& name,
                                      uint8_t value, LayoutReader* reader);
    virtual void onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                        const Color3B& color, LayoutReader* reader);
    virtual void onHandlePropTypeColor4(Node* node, Node* parent, const std::string& name,
                                        const Color4B& color, LayoutReader* reader);
    virtual void onHandlePropTypeFlip(Node* node, Node* parent, const std::string& name,
                                      const bool* flip, LayoutReader* reader);
    virtual void onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& name,
                                           const BlendFunc& blendFunc, LayoutReader* reader);
    // The frame may be null when the picture or sheet could not be read.
    virtual void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& name,
                                             SpriteFrame* frame, LayoutReader* reader);
    virtual void onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                         const std::string& fontName, LayoutReader* reader);
    // The path already carries the reader's root folder.
    virtual void onHandlePropTypeFntFile(Node* node, Node* parent, const std::string& name,
                                         const std::string& path, LayoutReader* reader);
    virtual void onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                        const std::string& value, LayoutReader* reader);
    virtual void onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                      const std::string& value, LayoutReader* reader);
    virtual void onHandlePropTypeBlock(Node* node, Node* parent, const std::string& name,
                                       const BlockData& block, LayoutReader* reader);
    virtual void onHandlePropTypeBlockControl(Node* node, Node* parent, const std::string& name,
                                              const BlockControlData& block, LayoutReader* reader);
    // The nested file's root node and its own timeline manager.
    virtual void onHandlePropTypeLayoutFile(Node* node, Node* parent, const std::string& name,
                                            Node* fileRoot, TimelineManager* fileTimelines,
                                            LayoutReader* reader);

    // Fails the read: the property is not one this class knows.
    void unexpectedProperty(const std::string& name, PropertyKind kind, LayoutReader* reader);
};

}  // namespace engine
