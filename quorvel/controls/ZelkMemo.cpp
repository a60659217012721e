/*
 * Builds the scrolling text and feeds it from a layout. The loader's handlers store the look and
 * the text in the memo; onNodeLoaded then sets up the scroll area and calls setString, which turns
 * the stored values into one label inside ItemContainer. A later change of look or size reaches
 * the screen only through another setString, because the setters leave the existing label alone.
 * Properties that the memo does not take go on to the engine's layer loader.
 */
#include "quorvel/controls/ZelkMemo.h"

#include "engine/Texture2D.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/SpriteLook.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

ZelkMemo* ZelkMemo::create() {
    auto* memo = new ZelkMemo();
    return finishCreate(memo, memo->init());
}

void ZelkMemo::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    initAfterLoadingCCB();
    // Text that arrived while ItemContainer was null was only stored, so it is laid out here, with
    // the font, colours and width read by then. Passing the member itself is harmless, since
    // assigning a string to itself leaves it unchanged.
    setString(text);
    setWithClip(true);
}

void ZelkMemo::setString(const std::string& value) {
    text = value;
    // Without a container only the text is kept; the call in onNodeLoaded picks it up later.
    if (ItemContainer == nullptr) return;
    // The old label goes first, so texts never pile up in the container. If no new label can be
    // made, the container stays empty and the sizes below are not updated.
    ItemContainer->removeAllChildrenWithCleanup(true);
    ZelkLabel* label = ZelkLabel::create();
    if (label == nullptr) return;
    // The wrap width is the memo's width at this moment; resizing the memo afterwards does not
    // wrap the text again.
    const float width = getContentSize().width;
    label->setEffectType(effectType);
    label->setEffectColor(effectColor);
    label->setEffectOpacity(static_cast<float>(effectOpacity));
    label->setFontName(fontName);
    label->setFontSize(static_cast<float>(fontSize));
    // A fixed width with a height of zero wraps the text and lets the label grow as tall as its
    // lines need.
    label->setDimensions(engine::Size(width, 0.f));
    label->setColor(textColor);
    // The anchor is the top left corner, so the text extends downwards from the label's position.
    label->setAnchorPoint(engine::Vec2(0.f, 1.f));
    label->setString(text);
    ItemContainer->addChild(label);
    // Read only after the font, the width and the string are set, because the label's height
    // follows from all three.
    const float height = label->getContentSize().height;
    ItemContainer->setContentSize(engine::Size(width, height));
    // The scroll height includes ExtraHeight but the content size does not: with a label 300 high
    // and an ExtraHeight of 20, the content size is 300 and the height passed here is 320.
    ItemContainer->setHeight(height + ExtraHeight);
    // Each new text is shown from its start, even if the user had scrolled down in the previous
    // one.
    goTop();
}

// A null texture skips initWithTexture and counts as a failed init, which is passed to
// finishCreate.
MemoLineSprite* MemoLineSprite::createWithTexture(engine::Texture2D* texture) {
    auto* sprite = new MemoLineSprite();
    return finishCreate(sprite, texture != nullptr && sprite->initWithTexture(texture));
}

// ---- Loader -----------------------------------------------------------------

ZelkMemoLoader* ZelkMemoLoader::loader() { return makeLoader<ZelkMemoLoader>(); }

engine::Node* ZelkMemoLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkMemo::create();
}

void ZelkMemoLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                          const std::string& name, const std::string& value,
                                          engine::LayoutReader* reader) {
    if (name == "string") return static_cast<ZelkMemo*>(node)->setString(value);
    engine::LayerLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

// The text may arrive as this property kind or as the text kind above; both end in setString, so
// whichever comes last wins.
void ZelkMemoLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                            const std::string& name, const std::string& value,
                                            engine::LayoutReader* reader) {
    if (name == "string") return static_cast<ZelkMemo*>(node)->setString(value);
    engine::LayerLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ZelkMemoLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                    const std::string& name, int value,
                                                    engine::LayoutReader* reader) {
    auto* memo = static_cast<ZelkMemo*>(node);
    if (name == "stringID") {
        // -1 keeps the designed text.
        if (value != -1) memo->setString(TextManager::sharedTextManager()->getText(value));
        // Returns for -1 too, so the property never reaches the base loader.
        return;
    }
    if (name == "effectType") return memo->setEffectType(value);
    // Swallowed here so that the base loader is not handed names the memo has no use for.
    if (name == "horizontalAlignment" || name == "verticalAlignment") return;
    engine::LayerLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

void ZelkMemoLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                             const std::string& name, const std::string& fontName,
                                             engine::LayoutReader* reader) {
    if (name == "fontName") return static_cast<ZelkMemo*>(node)->setFontName(fontName);
    engine::LayerLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

// The memo keeps whole font sizes, so the fraction is cut off, not rounded: 17.9 becomes 17.
void ZelkMemoLoader::onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, float value,
                                                 engine::LayoutReader* reader) {
    if (name == "fontSize")
        return static_cast<ZelkMemo*>(node)->setFontSize(static_cast<int32_t>(value));
    engine::LayerLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ZelkMemoLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                           const std::string& name, float value,
                                           engine::LayoutReader* reader) {
    if (name == "lineHeight") return;
    // The size is also accepted as a plain float, with the same truncation.
    if (name == "fontSize")
        return static_cast<ZelkMemo*>(node)->setFontSize(static_cast<int32_t>(value));
    engine::LayerLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkMemoLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                            const std::string& name, const engine::Color3B& color,
                                            engine::LayoutReader* reader) {
    auto* memo = static_cast<ZelkMemo*>(node);
    // Kept as the text colour for the next label; the layer loader does not see it.
    if (name == "color") return memo->setColor(color);
    if (name == "effectColor") return memo->setEffectColor(color);
    engine::LayerLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkMemoLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                          const std::string& name, uint8_t value,
                                          engine::LayoutReader* reader) {
    auto* memo = static_cast<ZelkMemo*>(node);
    // The shared helper is asked first, and a true result means it has taken the property.
    if (readLookOpacity(memo, name, value)) return;
    if (name == "effectOpacity") return memo->setEffectOpacity(value);
    engine::LayerLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkMemoLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent,
                                          const std::string& name, const engine::Size& size,
                                          engine::LayoutReader* reader) {
    // The designed text area becomes the memo's content size, whose width setString wraps to.
    if (name == "dimensions") return static_cast<ZelkMemo*>(node)->setContentSize(size);
    engine::LayerLoader::onHandlePropTypeSize(node, parent, name, size, reader);
}

void ZelkMemoLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                               const std::string& name,
                                               const engine::BlendFunc& blendFunc,
                                               engine::LayoutReader* reader) {
    if (readLookBlendFunc(static_cast<ZelkMemo*>(node), name, blendFunc)) return;
    engine::LayerLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

}  // namespace QuorvelLib
