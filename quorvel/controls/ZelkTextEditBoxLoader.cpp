/*
 * Translates the layout properties of a text input box into setter calls on a ZelkTextEditBox.
 * createNode makes the node, and each handler then compares the property name, takes the ones it
 * knows and hands the rest to the control-button loader. The node keeps the values in fields and
 * builds its platform box only when loading ends, so different settings may arrive in any order.
 * Two properties that fill the same field are the exception: the later one wins.
 */
#include "quorvel/controls/ZelkTextEditBoxLoader.h"

#include "quorvel/base/Create.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

namespace {
// Unchecked cast: the handlers may only be given nodes that createNode made.
ZelkTextEditBox* box(engine::Node* node) { return static_cast<ZelkTextEditBox*>(node); }
// Looks the text up while the layout is loading; the node stores the string, not the ID.
std::string textOf(int id) { return TextManager::sharedTextManager()->getText(id); }
}  // namespace

ZelkTextEditBoxLoader* ZelkTextEditBoxLoader::loader() {
    return makeLoader<ZelkTextEditBoxLoader>();
}

engine::Node* ZelkTextEditBoxLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkTextEditBox::create();
}

void ZelkTextEditBoxLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                    const std::string& name, int value,
                                                    engine::LayoutReader* reader) {
    // The value goes on without a range check, zero and negative numbers included.
    if (name == "maxLength")
        box(node)->setMaxLength(value);
    else
        ControlButtonLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkTextEditBoxLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::Color3B& color,
                                                   engine::LayoutReader* reader) {
    // Only the first title colour has a use here. The empty return for the other two matters:
    // without it they would fall through to the button loader.
    if (name == "titleColor|1")
        box(node)->setFontColor(color);
    else if (name == "titleColor|2" || name == "titleColor|3")
        return;
    else
        ControlButtonLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkTextEditBoxLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, const std::string& value,
                                                 engine::LayoutReader* reader) {
    // Must be taken before the fallback, or the text would be handled as a button title instead of
    // a placeholder.
    if (name == "title|1")
        box(node)->setPlaceHolder(value);
    else
        ControlButtonLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkTextEditBoxLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const std::string& value,
                                                   engine::LayoutReader* reader) {
    // Same property under the string type, so a layout may use either type with the same result.
    if (name == "title|1")
        box(node)->setPlaceHolder(value);
    else
        ControlButtonLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ZelkTextEditBoxLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                           const std::string& name, int value,
                                                           engine::LayoutReader* reader) {
    ZelkTextEditBox* b = box(node);
    using Flag = ZelkTextEditBox::InputFlag;
    using Mode = ZelkTextEditBox::InputMode;
    using Return = ZelkTextEditBox::ReturnType;
    // Writes the same placeholder as "title|1".
    if (name == "placeHolderStringID") {
        b->setPlaceHolder(textOf(value));
    } else if (name == "initStringID") {
        // Kept by the node as its initial text and put into the box when that is created, unless
        // it is empty.
        b->setText(textOf(value));
    } else if (name == "inputFlag") {
        // Values outside the engine's range keep the box's setting.
        if (value >= 0 && value <= static_cast<int>(Flag::INITIAL_CAPS_ALL_CHARACTERS))
            b->setInputFlag(Flag(value));
    } else if (name == "inputMode") {
        // Accepts 0 up to the number of SINGLE_LINE; -1, for example, is ignored and the earlier
        // mode stays. An ignored value is still consumed here and does not reach the button
        // loader.
        if (value >= 0 && value <= static_cast<int>(Mode::SINGLE_LINE))
            b->setInputMode(Mode(value));
    } else if (name == "returnType") {
        // GO is the upper bound for this one. The node only stores the result, so it has to arrive
        // before the box is built.
        if (value >= 0 && value <= static_cast<int>(Return::GO))
            b->setInitReturnType(Return(value));
    } else {
        ControlButtonLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
