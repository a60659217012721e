/*
 * Turns the properties of a layout into setter calls on three kinds of button. createNode makes
 * the button, and the property handlers then get it as node, which is why they cast without a
 * check. A handler compares the property name and calls the matching setter; a name it doesn't
 * know goes on with its arguments unchanged. The block handler is the exception, as it looks at
 * the selector and calls the engine loader in every case. The loaders add no fields of their own,
 * so whatever has been read lives in the button.
 */
#include "quorvel/controls/ZelkButtonLoaders.h"

#include "quorvel/base/Create.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkTranspartButton.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

namespace {
// Looks the text up at the moment the property is applied, so the button is given a string and
// never learns the id. Callers sort out the ids that mean "no text" before they get here.
std::string textOf(int id) { return TextManager::sharedTextManager()->getText(id); }
}  // namespace

// ---- ZelkButton ----------------------------------------------------------

ZelkButtonLoader* ZelkButtonLoader::loader() { return makeLoader<ZelkButtonLoader>(); }

// The arguments stay unnamed because the new button takes nothing from its parent or the reader;
// its settings arrive later, property by property.
engine::Node* ZelkButtonLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkButton::create();
}

void ZelkButtonLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                               const std::string& name, int value,
                                               engine::LayoutReader* reader) {
    // Names are compared as whole, case-sensitive strings. A match ends here, so the engine loader
    // isn't told about touchPriority.
    if (name == "touchPriority")
        static_cast<ZelkButton*>(node)->setPrio(value);
    else
        ControlButtonLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkButtonLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                      const std::string& name, int value,
                                                      engine::LayoutReader* reader) {
    // Turned round compared with the handlers above and below: foreign names leave at once, so the
    // id check concerns stringID alone and a skipped id isn't passed on to the engine loader.
    if (name != "stringID")
        return ControlButtonLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value,
                                                                   reader);
    // A negative id means that no title is wanted: -1 leaves the title as it was, while 0 is a
    // valid id and gets looked up.
    if (value >= 0)
        static_cast<ZelkButton*>(node)->setTitleForState(textOf(value), engine::Control::NORMAL);
}

void ZelkButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                             const std::string& name, float value,
                                             engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkButton*>(node);
    // These are tests for equality and not for a prefix, so "touchScaleY" can't be caught by the
    // touchScale branch and the order of the two doesn't matter.
    if (name == "touchScale")
        b->setTouchScale(value);
    else if (name == "touchScaleY")
        b->setTouchScaleY(value);
    else
        ControlButtonLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                             const std::string& name, bool value,
                                             engine::LayoutReader* reader) {
    if (name == "eatTouch")
        static_cast<ZelkButton*>(node)->setEatTouch(value);
    else
        ControlButtonLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

// ---- ZelkSimpleButton ----------------------------------------------------

ZelkSimpleButtonLoader* ZelkSimpleButtonLoader::loader() {
    return makeLoader<ZelkSimpleButtonLoader>();
}

// Names that the handlers below don't take go on to MenuItemImageLoader with the same node, so the
// node made here has to suit both that loader and the casts to ZelkSimpleButton.
engine::Node* ZelkSimpleButtonLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkSimpleButton::create();
}

void ZelkSimpleButtonLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::Vec2& point,
                                                   engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkSimpleButton*>(node);
    // Both points concern the label alone. A general name such as "position" matches neither and
    // goes on to the engine loader.
    if (name == "labelAnchorPoint")
        b->setLabelAnchorPoint(point);
    else if (name == "labelOffsetPoint")
        b->setLabelOffsetPoint(point);
    else
        MenuItemImageLoader::onHandlePropTypePoint(node, parent, name, point, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                                  const std::string& name, const std::string& value,
                                                  engine::LayoutReader* reader) {
    if (name == "string")
        static_cast<ZelkSimpleButton*>(node)->setString(value);
    else
        MenuItemImageLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                    const std::string& name,
                                                    const std::string& value,
                                                    engine::LayoutReader* reader) {
    // Mirrors the text handler, because text and string properties come in through separate
    // callbacks. Without this branch a caption stored as a string property would go to the engine
    // loader instead of setString.
    if (name == "string")
        static_cast<ZelkSimpleButton*>(node)->setString(value);
    else
        MenuItemImageLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     const std::string& fontName,
                                                     engine::LayoutReader* reader) {
    if (name == "fontName")
        static_cast<ZelkSimpleButton*>(node)->setFontName(fontName);
    else
        MenuItemImageLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                    const std::string& name,
                                                    const engine::Color3B& color,
                                                    engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkSimpleButton*>(node);
    // The colours are set one by one as their properties arrive, so one that the layout leaves out
    // keeps the value the button already had.
    if (name == "labelColor")
        b->setLabelColor(color);
    else if (name == "selectColor")
        b->setSelectColor(color);
    else if (name == "strokeColor")
        b->setStrokeColor(color);
    else
        MenuItemImageLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                     const std::string& name, int value,
                                                     engine::LayoutReader* reader) {
    if (name == "touchPriority")
        static_cast<ZelkSimpleButton*>(node)->setPrio(value);
    else
        MenuItemImageLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeIntegerLabeled(engine::Node* node,
                                                            engine::Node* parent,
                                                            const std::string& name, int value,
                                                            engine::LayoutReader* reader) {
    if (name != "stringID")
        return MenuItemImageLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value,
                                                                   reader);
    // Only -1 stands for "no text" here, whereas ZelkButtonLoader skips all negative ids. With -1
    // a caption set earlier by a string property stays; with 12 it gives way to the text of id 12.
    if (value != -1) static_cast<ZelkSimpleButton*>(node)->setString(textOf(value));
}

void ZelkSimpleButtonLoader::onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                                         const std::string& name, float value,
                                                         engine::LayoutReader* reader) {
    if (name == "fontSize")
        static_cast<ZelkSimpleButton*>(node)->setFontSize(value);
    else
        MenuItemImageLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                                  const std::string& name, uint8_t value,
                                                  engine::LayoutReader* reader) {
    // The name speaks of the stroke, but the value goes to the opacity of the button. The type
    // already limits it to 0 to 255, so there is no range check.
    if (name == "strokeOpacity")
        static_cast<ZelkSimpleButton*>(node)->setOpacity(value);
    else
        MenuItemImageLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, float value,
                                                   engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkSimpleButton*>(node);
    // The three values are passed on as they come, with no scaling or clamping in this loader.
    if (name == "touchScale")
        b->setTouchScale(value);
    else if (name == "touchScaleY")
        b->setTouchScaleY(value);
    else if (name == "strokeSize")
        b->setStrokeSize(value);
    else
        MenuItemImageLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, bool value,
                                                   engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkSimpleButton*>(node);
    // The literals have to match the layouts letter by letter, including the capital R of
    // "ResponceRightNow" and the lower case of "autoplaysfx". If one were respelled here, layouts
    // with the old name would have that property sent to the engine loader and the setter would
    // not be called.
    if (name == "eatTouch")
        b->setEatTouch(value);
    else if (name == "ResponceRightNow")
        b->setResponceRightNow(value);
    else if (name == "zoomOnClick")
        b->setZoomOnClick(value);
    else if (name == "accurateTouch")
        b->setUseSpriteShapeTouch(value);
    else if (name == "autoplaysfx")
        b->setAutoPlaySfx(value);
    else
        MenuItemImageLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeBlock(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::BlockData& block,
                                                   engine::LayoutReader* reader) {
    // Looks at the selector and not at the property name, so a block under any name can mark the
    // button. The flag is only raised here: another selector leaves it alone.
    if (block.selector == "onBack") static_cast<ZelkSimpleButton*>(node)->setIsBackButton(true);
    // Runs for "onBack" as well. The mark is an addition to the block, and without this call the
    // engine loader would never see the block at all.
    MenuItemImageLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
}

// ---- ZelkTranspartButton -------------------------------------------------

ZelkTranspartButtonLoader* ZelkTranspartButtonLoader::loader() {
    return makeLoader<ZelkTranspartButtonLoader>();
}

engine::Node* ZelkTranspartButtonLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkTranspartButton::create();
}

void ZelkTranspartButtonLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                        const std::string& name, int value,
                                                        engine::LayoutReader* reader) {
    // Captions and touch scales aren't known to this loader: a "stringID" or "touchScale" in the
    // layout ends up with ControlLoader.
    if (name == "touchPriority")
        static_cast<ZelkTranspartButton*>(node)->setPrio(value);
    else
        ControlLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkTranspartButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                      const std::string& name, bool value,
                                                      engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkTranspartButton*>(node);
    // "reverse" is taken for this button alone. "zoomOnClick" and "accurateTouch", which
    // ZelkSimpleButtonLoader knows, fall through to ControlLoader.
    if (name == "eatTouch")
        b->setEatTouch(value);
    else if (name == "ResponceRightNow")
        b->setResponceRightNow(value);
    else if (name == "reverse")
        b->setReverse(value);
    else if (name == "autoplaysfx")
        b->setAutoPlaySfx(value);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
