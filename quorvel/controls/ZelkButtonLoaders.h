// Layout loaders of the three buttons ("ZelkButton", "ZelkSimpleButton",
// "ZelkTranspartButton"). Each handles its own property names and hands the
// others to the engine loader it extends.
#pragma once

#include "engine/ControlLoaders.h"

namespace QuorvelLib {

// "touchPriority" (integer), "stringID" (integerLabeled: the normal title),
// "touchScale", "touchScaleY" (float), "eatTouch" (check).
class ZelkButtonLoader : public engine::ControlButtonLoader {
public:
    // Goes through makeLoader, like the loader() of the other two classes.
    static ZelkButtonLoader* loader();
    ZelkButtonLoader() = default;

protected:
    // Must return a ZelkButton or a subclass of it, because the handlers cast the node they are
    // given without checking its type. A class that extends this loader is bound by the same rule.
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    // An override in a subclass should end in a call to this one for names it doesn't know, or
    // touchPriority and the engine's own integer properties are lost.
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    // An id of 0 or more sets the normal title; titles of other control states aren't set from
    // here.
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    // The two scales are separate setter calls, so a layout may give one without the other.
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
};

// "labelAnchorPoint", "labelOffsetPoint" (point), "string" (text), "fontName"
// (font), "labelColor", "selectColor", "strokeColor" (color3),
// "touchPriority" (integer), "stringID" (integerLabeled), "fontSize"
// (scaledFloat), "strokeOpacity" (byte: the button's opacity), "touchScale",
// "touchScaleY", "strokeSize" (float), "eatTouch", "ResponceRightNow",
// "zoomOnClick", "accurateTouch", "autoplaysfx" (check); a "block" naming
// "onBack" marks a back button.
class ZelkSimpleButtonLoader : public engine::MenuItemImageLoader {
public:
    static ZelkSimpleButtonLoader* loader();
    ZelkSimpleButtonLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::Vec2& point, engine::LayoutReader* reader) override;
    // Takes the caption as literal text. The text, string and integerLabeled handlers all end in
    // setString, so if a layout gives more than one of them, the one handled last decides.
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
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    // The id is resolved while the layout is being read. A later change of the texts doesn't reach
    // the button through this loader.
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    // Here the type matters as well as the name: a "fontSize" given as a plain float goes to
    // onHandlePropTypeFloat, which doesn't know it and passes it on to the engine loader.
    void onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                     const std::string& name, float value,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    // A check that the layout leaves out calls no setter, so the button's own default stays in
    // force.
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    // Differs from the other handlers in that the engine loader is called in every case, after the
    // selector has been looked at.
    void onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::BlockData& block,
                               engine::LayoutReader* reader) override;
};

// "touchPriority" (integer), "eatTouch", "ResponceRightNow", "reverse",
// "autoplaysfx" (check).
class ZelkTranspartButtonLoader : public engine::ControlLoader {
public:
    static ZelkTranspartButtonLoader* loader();
    ZelkTranspartButtonLoader() = default;

protected:
    // Gives the node type that the casts in the two handlers below rely on.
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    // The checks go to separate setters, so the order in which a layout lists them makes no
    // difference to this loader.
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
