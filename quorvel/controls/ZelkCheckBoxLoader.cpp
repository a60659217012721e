/*
 * Builds a check box for a layout and passes each named property on to the box's setters.
 * createNode makes the box; the handlers, split by value type, then receive that node, compare the
 * name and cast the node to call its setter. Names they do not know go on to NodeLoader, which
 * keeps the general node properties working. The loader stores nothing between calls, so the
 * result depends only on the node and on the order of the properties: "selectString" and
 * "selectStringID" write the same field, and the one handled last stays.
 */
#include "quorvel/controls/ZelkCheckBoxLoader.h"

#include "quorvel/base/Create.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

namespace {
// The cast is unchecked. It holds because the handlers are given the node that createNode made; a
// node of another type here would be undefined behaviour.
ZelkCheckBox* box(engine::Node* node) { return static_cast<ZelkCheckBox*>(node); }
// Looks the text up at the moment of the call and returns a copy. The box gets finished text, so
// it does not follow a later change in the text table.
std::string textOf(int id) { return TextManager::sharedTextManager()->getText(id); }
}  // namespace

ZelkCheckBoxLoader* ZelkCheckBoxLoader::loader() { return makeLoader<ZelkCheckBoxLoader>(); }

// Needs neither the parent nor the reader: the box starts with its defaults, and the property
// handlers fill it in afterwards.
engine::Node* ZelkCheckBoxLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkCheckBox::create();
}

void ZelkCheckBoxLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                               const std::string& name, const engine::Vec2& point,
                                               engine::LayoutReader* reader) {
    // The final branch passes on the arguments unchanged. Without it, point properties that belong
    // to every node would be dropped silently.
    if (name == "labelAnchorPoint")
        box(node)->setLabelAnchorPoint(point);
    else if (name == "labelOffsetPoint")
        box(node)->setLabelOffsetPoint(point);
    else
        NodeLoader::onHandlePropTypePoint(node, parent, name, point, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                              const std::string& name, const std::string& value,
                                              engine::LayoutReader* reader) {
    if (name == "string")
        box(node)->setString(value);
    else if (name == "selectString")
        box(node)->setSelectString(value);
    else
        NodeLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                const std::string& name, const std::string& value,
                                                engine::LayoutReader* reader) {
    // Forwards to the text handler to keep one place that assigns captions. The call cannot come
    // back here, because that handler deals with both names itself. It is virtual, so a subclass
    // that overrides the text handler sees these captions too.
    if (name == "string" || name == "selectString")
        onHandlePropTypeText(node, parent, name, value, reader);
    else
        NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                                 const std::string& name,
                                                 const std::string& fontName,
                                                 engine::LayoutReader* reader) {
    if (name == "fontName")
        box(node)->setFontName(fontName);
    else
        NodeLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                const std::string& name,
                                                const engine::Color3B& color,
                                                engine::LayoutReader* reader) {
    if (name == "labelColor")
        box(node)->setLabelColor(color);
    else if (name == "selectColor")
        box(node)->setSelectColor(color);
    else if (name == "strokeColor")
        box(node)->setStrokeColor(color);
    else
        NodeLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, int value,
                                                 engine::LayoutReader* reader) {
    // Text ids are integers as well but arrive through the labeled integer handler, so they are
    // not looked for here.
    if (name == "touchPriority")
        box(node)->setPrio(value);
    else
        NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                                     const std::string& name, float value,
                                                     engine::LayoutReader* reader) {
    // The value is passed on as received; no scaling happens at this point.
    if (name == "fontSize")
        box(node)->setFontSize(value);
    else
        NodeLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                              const std::string& name, uint8_t value,
                                              engine::LayoutReader* reader) {
    // Calls the opacity setter of the whole box, not one for the stroke: 255 leaves the images
    // opaque, 128 makes them about half transparent. Only the colour of the stroke has a property
    // of its own, "strokeColor".
    if (name == "strokeOpacity")
        box(node)->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                               const std::string& name, float value,
                                               engine::LayoutReader* reader) {
    // The two scales are stored separately, so a layout that gives only "touchScale" leaves the
    // vertical one at its default of 0.
    if (name == "touchScale")
        box(node)->setTouchScale(value);
    else if (name == "touchScaleY")
        box(node)->setTouchScaleY(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeBlock(engine::Node* node, engine::Node* parent,
                                               const std::string& name,
                                               const engine::BlockData& block,
                                               engine::LayoutReader* reader) {
    // Returning the base call is allowed because both functions return void; it ends the handler
    // for foreign names.
    if (name != "block")
        return NodeLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
    // The target is only tested and not passed on, so the handler must already carry the object it
    // calls. A block with one half missing counts as handled but binds nothing.
    if (block.target && block.handler) box(node)->setTargetCallback(block.handler);
}

void ZelkCheckBoxLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                               const std::string& name, bool value,
                                               engine::LayoutReader* reader) {
    ZelkCheckBox* b = box(node);
    // The "checked" branch below uses the setter without events, so that a handler bound by an
    // earlier "block" does not run during loading.
    if (name == "eatTouch")
        b->setEatTouch(value);
    else if (name == "zoomOnClick")
        b->setZoomOnClick(value);
    else if (name == "checked")
        b->setCheckedNoEvent(value);
    else if (name == "Grouped") {
        // One property drives two flags. True makes the box a tab; false clears both, including a
        // radio flag set before.
        b->setGrouped(value);
        // A tab needs the radio rule that a click only turns it on, so that clicking the active
        // tab does not leave its group with none on.
        b->setIsRadioButton(value);
    } else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ZelkCheckBoxLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     engine::SpriteFrame* frame,
                                                     engine::LayoutReader* reader) {
    // The null tests sit inside the branches, not in the name conditions. A known name without a
    // frame therefore ends here, keeps the image the slot already had and is not offered to the
    // base.
    if (name == "normalSpriteFrame") {
        if (frame) box(node)->setNormalSpriteFrame(frame);
    } else if (name == "selectedSpriteFrame") {
        if (frame) box(node)->setSelectedSpriteFrame(frame);
    } else if (name == "disabledSpriteFrame") {
        if (frame) box(node)->setDisabledSpriteFrame(frame);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
    }
}

void ZelkCheckBoxLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                        const std::string& name, int value,
                                                        engine::LayoutReader* reader) {
    if (name == "stringID") {
        // -1 means that the layout names no text, so a caption set through "string" survives. The
        // id is still treated as handled.
        if (value != -1) box(node)->setString(textOf(value));
    } else if (name == "selectStringID") {
        // Only the text reaches the box; its selectStringID is not set. After a "selectString" of
        // "On", an id of -1 keeps "On", while an id of 7 replaces it with text 7.
        if (value != -1) box(node)->setSelectString(textOf(value));
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
