/*
 * Builds controls and menu items for a layout and turns the layout's named, typed properties into
 * setter calls on them. A loader's createNode makes the node, and its property handlers then
 * receive that node with a property name and value. A handler acts on the names it knows and
 * passes the others to its base class, so a button also accepts what a plain control accepts. The
 * handlers cast the node without a runtime check, so a loader must only be given nodes of the type
 * it creates or of a subclass. What a property changes lives in the node; the loaders here add no
 * fields.
 */
#include "engine/ControlLoaders.h"

#include "engine/Control.h"
#include "engine/ControlButton.h"
#include "engine/LayoutReader.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// The loader comes back autoreleased, so a caller that wants to keep it past the next drain of the
// pool must retain it. L needs a default constructor that can be reached from here, which is why
// the loader classes declare theirs public.
template <class L>
L* makeLoader() {
    auto* l = new L();
    l->autorelease();
    return l;
}

}  // namespace

// ---- Control ------------------------------------------------------------------

ControlLoader* ControlLoader::loader() { return makeLoader<ControlLoader>(); }

Node* ControlLoader::createNode(Node*, LayoutReader*) { return Control::create(); }

// The setters are virtual, so for a subclass its override runs: "enabled" set to false on a slider
// also dims the thumb.
void ControlLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                          bool value, LayoutReader* reader) {
    auto* control = static_cast<Control*>(node);
    if (name == "enabled")
        control->setEnabled(value);
    else if (name == "selected")
        control->setSelected(value);
    else
        LayerLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ControlLoader::onHandlePropTypeBlockControl(Node* node, Node* parent, const std::string& name,
                                                 const BlockControlData& block,
                                                 LayoutReader* reader) {
    if (name != "ccControl")
        return LayerLoader::onHandlePropTypeBlockControl(node, parent, name, block, reader);
    // A block that has no handler, or whose controlEvents is zero, adds no listener and is not
    // passed on to the base class either.
    if (block.handler && block.controlEvents)
        static_cast<Control*>(node)->addListener(block.handler, block.controlEvents);
}

// ---- ControlButton --------------------------------------------------------------

ControlButtonLoader* ControlButtonLoader::loader() { return makeLoader<ControlButtonLoader>(); }

Node* ControlButtonLoader::createNode(Node*, LayoutReader*) { return ControlButton::create(); }

// Splits a name such as "title|selected" into the property and its state. The prefix must match up
// to the bar, and the rest must be one of the four state words, in lower case. On false, state is
// left as it was, so callers must test the result before using it.
bool ControlButtonLoader::stateOf(const std::string& name, const std::string& prefix,
                                  unsigned& state) {
    // The length test comes first because it keeps the index of the bar in range and rejects an
    // empty state: "title|" has 6 characters, which is not more than 5 + 1. The bar test keeps
    // longer names apart: "titleTTFSize|normal" starts with "titleTTF", but the next character is
    // "S", so it is not taken for a font.
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size()] != '|')
        return false;
    // For "title|selected" the prefix has 5 characters, the bar is at index 5 and the state word
    // starts at index 6.
    const std::string s = name.substr(prefix.size() + 1);
    if (s == "normal")
        state = Control::NORMAL;
    else if (s == "highlighted")
        state = Control::HIGHLIGHTED;
    else if (s == "disabled")
        state = Control::DISABLED;
    else if (s == "selected")
        state = Control::SELECTED;
    else
        return false;
    return true;
}

void ControlButtonLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                                bool value, LayoutReader* reader) {
    if (name == "zoomOnTouchDown")
        static_cast<ControlButton*>(node)->setZoomOnTouchDown(value);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

// A title may arrive as text or as a string. Both handlers write the same per-state title, so if a
// layout gives both, the one handled last stays.
void ControlButtonLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                                               const std::string& value, LayoutReader* reader) {
    unsigned state = 0;
    if (stateOf(name, "title", state))
        static_cast<ControlButton*>(node)->setTitleForState(value, state);
    else
        ControlLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

// Same rule as for text. A name with an unknown state word, such as "title|pressed", fails stateOf
// and goes to the base class.
void ControlButtonLoader::onHandlePropTypeString(Node* node, Node* parent, const std::string& name,
                                                 const std::string& value, LayoutReader* reader) {
    unsigned state = 0;
    if (stateOf(name, "title", state))
        static_cast<ControlButton*>(node)->setTitleForState(value, state);
    else
        ControlLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ControlButtonLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& name,
                                                 const Color3B& color, LayoutReader* reader) {
    unsigned state = 0;
    if (stateOf(name, "titleColor", state))
        static_cast<ControlButton*>(node)->setTitleColorForState(color, state);
    else
        ControlLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

// The font and its size are separate properties with separate setters, so a layout may give either
// one without the other for a state.
void ControlButtonLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                                  const std::string& fontName,
                                                  LayoutReader* reader) {
    unsigned state = 0;
    if (stateOf(name, "titleTTF", state))
        static_cast<ControlButton*>(node)->setTitleTTFForState(fontName, state);
    else
        ControlLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

// The value is handed on as received; no further scaling is done here.
void ControlButtonLoader::onHandlePropTypeScaledFloat(Node* node, Node* parent,
                                                      const std::string& name, float value,
                                                      LayoutReader* reader) {
    unsigned state = 0;
    if (stateOf(name, "titleTTFSize", state))
        static_cast<ControlButton*>(node)->setTitleTTFSizeForState(value, state);
    else
        ControlLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ControlButtonLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                      const std::string& name, SpriteFrame* frame,
                                                      LayoutReader* reader) {
    unsigned state = 0;
    if (stateOf(name, "backgroundSpriteFrame", state)) {
        // A missing frame leaves the state's background as it is. The name still counts as
        // handled, so the base class does not see it.
        if (frame)
            static_cast<ControlButton*>(node)->setBackgroundSpriteFrameForState(frame, state);
    } else {
        ControlLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& name,
                                               const Size& size, LayoutReader* reader) {
    if (name == "preferredSize")
        static_cast<ControlButton*>(node)->setPreferredSize(size);
    else
        ControlLoader::onHandlePropTypeSize(node, parent, name, size, reader);
}

void ControlButtonLoader::onHandlePropTypePoint(Node* node, Node* parent, const std::string& name,
                                                const Vec2& point, LayoutReader* reader) {
    if (name == "labelAnchorPoint")
        static_cast<ControlButton*>(node)->setLabelAnchorPoint(point);
    else
        ControlLoader::onHandlePropTypePoint(node, parent, name, point, reader);
}

// ---- Menu items ------------------------------------------------------------------

MenuItemLoader* MenuItemLoader::loader() { return makeLoader<MenuItemLoader>(); }

Node* MenuItemLoader::createNode(Node*, LayoutReader*) { return MenuItem::create(); }

// The name decides first: a "block" property without a handler keeps the item's present callback
// and is not passed on.
void MenuItemLoader::onHandlePropTypeBlock(Node* node, Node* parent, const std::string& name,
                                           const BlockData& block, LayoutReader* reader) {
    if (name != "block")
        return NodeLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
    if (block.handler) static_cast<MenuItem*>(node)->setCallback(block.handler);
}

// Menu items use the name "isEnabled", while controls use "enabled". The wrong one for the node
// type falls through to the base loader.
void MenuItemLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                           bool value, LayoutReader* reader) {
    if (name == "isEnabled")
        static_cast<MenuItem*>(node)->setEnabled(value);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

MenuItemImageLoader* MenuItemImageLoader::loader() { return makeLoader<MenuItemImageLoader>(); }

Node* MenuItemImageLoader::createNode(Node*, LayoutReader*) { return MenuItemImage::create(); }

// Gives the item one image per state. A missing frame skips the setter, so an image set earlier
// stays. Other sprite frame names go up the chain, which also keeps the base loader's own
// properties working.
void MenuItemImageLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                      const std::string& name, SpriteFrame* frame,
                                                      LayoutReader* reader) {
    auto* item = static_cast<MenuItemImage*>(node);
    // A new sprite is made on each call, so two states that use the same frame still get separate
    // nodes.
    auto image = [frame]() -> Node* {
        return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    };
    if (name == "normalSpriteFrame") {
        if (frame) item->setNormalImage(image());
    } else if (name == "selectedSpriteFrame") {
        if (frame) item->setSelectedImage(image());
    } else if (name == "disabledSpriteFrame") {
        if (frame) item->setDisabledImage(image());
    } else {
        MenuItemLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
    }
}

}  // namespace engine
