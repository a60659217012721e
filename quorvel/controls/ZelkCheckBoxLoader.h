// Layout loader of the check box ("ZelkCheckBox").
#pragma once

#include "engine/NodeLoader.h"

namespace QuorvelLib {

// "labelAnchorPoint", "labelOffsetPoint" (point), "string", "selectString"
// (text), "fontName" (font), "labelColor", "selectColor", "strokeColor"
// (color3), "touchPriority" (integer), "fontSize" (scaledFloat),
// "strokeOpacity" (byte: the images' opacity), "touchScale", "touchScaleY"
// (float), "block" (event 0), "eatTouch", "zoomOnClick", "checked",
// "Grouped" (check), "normalSpriteFrame", "selectedSpriteFrame",
// "disabledSpriteFrame" (spriteFrame), "stringID", "selectStringID"
// (integerLabeled).
class ZelkCheckBoxLoader : public engine::NodeLoader {
public:
    // The class adds no fields of its own, and the handlers work on the node they are given, so
    // one loader can serve many boxes.
    static ZelkCheckBoxLoader* loader();
    ZelkCheckBoxLoader() = default;

protected:
    // The other handlers cast this node without a check. A subclass that overrides this must
    // return a ZelkCheckBox or a type derived from it.
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::Vec2& point, engine::LayoutReader* reader) override;
    // The meeting point for captions: the string handler sends its two caption names here, so a
    // change to how captions are assigned belongs in this one.
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& name,
                                 const std::string& fontName,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    // Knows a single name, "touchPriority"; integers that stand for texts come in through
    // onHandlePropTypeIntegerLabeled.
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                     const std::string& name, float value,
                                     engine::LayoutReader* reader) override;
    // The byte runs from 0, invisible, to 255, opaque, and applies to the box as a whole.
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    // Cannot be used to unbind: a block without a target or a handler leaves the present callback
    // alone.
    void onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::BlockData& block,
                               engine::LayoutReader* reader) override;
    // "Grouped" is the one name here that writes two flags, grouped and radio, always to the same
    // value.
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    // A null frame is skipped, so a property without a picture does not clear an image set
    // earlier.
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                     const std::string& name, engine::SpriteFrame* frame,
                                     engine::LayoutReader* reader) override;
    // Turns an id into text while loading and ignores -1. The box is given the text, not the id.
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
