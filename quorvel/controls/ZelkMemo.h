/*
 * Declares the scrolling text control, its layout loader and a small texture sprite. The memo is a
 * store of settings around a label that can be thrown away: its look setters only assign fields,
 * and setString copies those fields into a new label. Code that changes the font, colours or
 * effect at run time must therefore call setString afterwards, for instance with the current text.
 * The loader fills the same fields from a layout, and onNodeLoaded triggers the layout once they
 * are read.
 */
#pragma once
// A long text wrapped to the control's width inside a vertically scrolling
// area: one wrapped label in the list's item container, dragged when it is
// taller than the control.
#include <string>

#include "engine/NodeLoaders.h"
#include "engine/Sprite.h"
#include "quorvel/lists/ZelkVScrollable.h"

namespace engine {
// Only a pointer to it appears in this header, so the full type is included in the source file
// alone.
class Texture2D;
}

namespace QuorvelLib {

class ZelkMemo : public ZelkVScrollable {
public:
    static ZelkMemo* create();

    virtual const std::string& getFontName() const { return fontName; }
    virtual void setFontName(const std::string& v) { fontName = v; }
    virtual int32_t getFontSize() const { return fontSize; }
    virtual void setFontSize(int32_t v) { fontSize = v; }
    // Returns the text colour, not a colour held by the base class.
    virtual const engine::Color3B& getColor() const override { return textColor; }
    // Replaces the inherited setter without calling it: the colour is kept for the label and does
    // not tint the memo itself.
    virtual void setColor(const engine::Color3B& v) override { textColor = v; }
    virtual int32_t getEffectType() const { return effectType; }
    virtual void setEffectType(int32_t v) { effectType = v; }
    virtual const engine::Color3B& getEffectColor() const { return effectColor; }
    virtual void setEffectColor(const engine::Color3B& v) { effectColor = v; }
    virtual uint8_t getEffectOpacity() const { return effectOpacity; }
    virtual void setEffectOpacity(uint8_t v) { effectOpacity = v; }

    // The memo has no rows to place.
    void computePositions() override {}
    // Sets up the scroll area, lays out the stored text and turns clipping on, in that order.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    const std::string& getString() const { return text; }
    // Stores the text and lays it out once the item container exists.
    void setString(const std::string& value);

protected:
    // Protected, so outside code has to go through create, which also runs init.
    ZelkMemo() = default;

    std::string fontName;
    // A whole number, widened to float when it is handed to the label.
    int32_t fontSize = 12;
    engine::Color3B textColor{255, 255, 255};
    // Uses the values of TextBgEffectType: 0 for none, 1 for stroke, 2 for shadow.
    int32_t effectType = 0;
    engine::Color3B effectColor{0, 0, 0};
    // Ranges from 0 to 255. It is always passed to the label, so an untouched memo draws its
    // effect at 255 and not at ZelkLabel's own default of 200.
    uint8_t effectOpacity = 255;
    // Outlives the label: it is set even while there is no container, and onNodeLoaded lays it out
    // from here.
    std::string text;
};

// A plain sprite showing a whole texture.
class MemoLineSprite : public engine::Sprite {
public:
    // Hands finishCreate a failed result when the texture is null or the sprite cannot be
    // initialised with it.
    static MemoLineSprite* createWithTexture(engine::Texture2D* texture);

protected:
    MemoLineSprite() = default;
};

// "ZelkMemo" (a layer loader): "string", "stringID", "effectType",
// "fontName", "fontSize", "color", "effectColor", "opacity",
// "effectOpacity", "dimensions", "blendFunc"; the alignments and
// "lineHeight" are accepted without effect.
class ZelkMemoLoader : public engine::LayerLoader {
public:
    static ZelkMemoLoader* loader();
    ZelkMemoLoader() = default;

protected:
    // The handlers below cast their node to ZelkMemo unchecked, so they rely on this method's
    // result being the node they are given.
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& name,
                                 const std::string& fontName,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                     const std::string& name, float value,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& name,
                              const engine::Size& size, engine::LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                   const std::string& name, const engine::BlendFunc& blendFunc,
                                   engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
