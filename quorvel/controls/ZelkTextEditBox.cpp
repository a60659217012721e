/*
 * Keeps the settings of a text field until its layout has loaded, then builds the platform text
 * box from them. The loader's handlers run first and call the setters, which at that stage only
 * fill fields. onNodeLoaded then creates the box, copies the fields into it, wires the tap and the
 * delegate, and hides the button's backgrounds. From then on the setters defined here also forward
 * to the box, and getText and describe ask the box rather than the fields. The box pointer being
 * null or not is what tells the two phases apart.
 */
#include "quorvel/controls/ZelkTextEditBox.h"

#include "engine/Scale9Sprite.h"
#include "quorvel/base/Create.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

// The zoom default is set before the node is handed out, so a property read from the layout later
// overrides it.
ZelkTextEditBox* ZelkTextEditBox::create() {
    auto* b = new ZelkTextEditBox();
    const bool initialised = b->init();
    // A text field does not pulse when tapped; a layout may still ask for it.
    if (initialised) b->setZoomOnTouchDown(false);
    return finishCreate(b, initialised);
}

ZelkTextEditBox::~ZelkTextEditBox() = default;

// Like the setters below, stores the value first and forwards it only if the box exists. The
// stored copy is what onNodeLoaded applies, so the layout may set these properties before there is
// a box.
void ZelkTextEditBox::setPlaceHolder(const std::string& text) {
    placeHolder = text;
    if (box) box->setPlaceHolder(text);
}

void ZelkTextEditBox::setFontColor(const engine::Color3B& colour) {
    fontColor = colour;
    if (box) box->setFontColor(colour);
}

void ZelkTextEditBox::setInputFlag(InputFlag flag) {
    inputFlag = flag;
    if (box) box->setInputFlag(flag);
}

void ZelkTextEditBox::setInputMode(InputMode mode) {
    inputMode = mode;
    if (box) box->setInputMode(mode);
}

void ZelkTextEditBox::setMaxLength(int length) {
    maxLength = length;
    if (box) box->setMaxLength(length);
}

// initialText follows calls to this method, not what the user types, so once the box exists only
// getText gives the current text.
void ZelkTextEditBox::setText(const std::string& text) {
    initialText = text;
    if (box) box->setText(text);
}

std::string ZelkTextEditBox::getText() const { return box ? box->getText() : initialText; }

// Without a box, the description tells only whether the password flag is set; initialText is left
// out of it.
std::string ZelkTextEditBox::describe() const {
    if (box) return box->describe();
    return inputFlag == InputFlag::PASSWORD ? "ZelkTextEditBox (password, not loaded)"
                                            : "ZelkTextEditBox (not loaded)";
}

// Takes no members from the layout: the arguments are ignored and the answer is false for every
// name. Custom properties are treated the same way below.
bool ZelkTextEditBox::onAssignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

bool ZelkTextEditBox::onAssignCustomProperty(engine::Ref*, const std::string&,
                                             const engine::LayoutValue&) {
    return false;
}

// Needs the layout's properties to be set already and the control to be attached to its ancestors,
// since it reads the fields and walks up the parents.
void ZelkTextEditBox::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // A second call would add another box and another tap listener.
    if (box) return;
    engine::Size size = getPreferredSize();
    // One bad dimension replaces the whole size: a preferred size of 0 by 40 with a content size
    // of 200 by 50 gives 200 by 50, not 200 by 40.
    if (size.width <= 0 || size.height <= 0) size = getContentSize();
    box = engine::TextInputBox::create(size);
    // Without a box the control keeps its button look, and the setters and getText go on working
    // on the fields.
    if (box == nullptr) return;
    // Brings the button, and so its touch area, to the size of the box when that size came from
    // the content size.
    setPreferredSize(size);
    // Anchors the box by its lower left corner, so that it extends over the control from there.
    box->setAnchorPoint(engine::Vec2(0, 0));
    addChild(box, 2);
    // A tap opens the keyboard.
    engine::TextInputBox* target = box;
    // The lambda holds the box pointer itself; the guard at the top means the box is not replaced
    // by a later load.
    addListener([target](engine::Ref*, unsigned) { target->beginEditing(); }, TOUCH_UP_INSIDE);
    // Fields the layout did not set are applied too, with their defaults from the class, so the
    // box does not depend on the platform's own defaults for these settings.
    box->setPlaceHolder(placeHolder);
    box->setFontColor(fontColor);
    box->setInputFlag(inputFlag);
    box->setInputMode(inputMode);
    box->setMaxLength(maxLength);
    // The setter of this value only stores it, so this is where it reaches the box; it must be set
    // before loading ends.
    box->setReturnType(initReturnType);
    // An empty initial text leaves the new box untouched.
    if (!initialText.empty()) box->setText(initialText);
    // The box reports to the nearest ancestor that listens, normally the screen.
    for (engine::Node* n = getParent(); n != nullptr; n = n->getParent()) {
        // The search starts at the parent and stops at the first match, so an inner listener wins
        // over an outer one. If none is found, no delegate is set.
        if (auto* listener = dynamic_cast<engine::TextInputBoxDelegate*>(n)) {
            box->setDelegate(listener);
            break;
        }
    }
    // Only the text shows; the button look stays as a touch area.
    for (unsigned state : {NORMAL, HIGHLIGHTED, DISABLED, SELECTED}) {
        // A state may have no background sprite. The sprites are made transparent rather than
        // removed, which leaves the button's structure as it was.
        auto it = getBackgroundSpriteForState(state);
        if (it) it->setOpacity(0);
    }
}

namespace {
// Used by the loader's methods below, where the name means this function; inside ZelkTextEditBox
// the same name means the member. The cast is unchecked and relies on createNode.
ZelkTextEditBox* box(engine::Node* node) { return static_cast<ZelkTextEditBox*>(node); }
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
    if (name == "maxLength")
        box(node)->setMaxLength(value);
    else
        ControlButtonLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkTextEditBoxLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::Color3B& color,
                                                   engine::LayoutReader* reader) {
    // Colours 2 and 3 are dropped here on purpose of the mapping: a text box has a single font
    // colour, and the button loader must not apply them to the hidden button.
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
    // Caught before the button loader, which would otherwise receive it as the button's own title.
    // The string handler below does the same for layouts that store the title as a string.
    if (name == "title|1")
        box(node)->setPlaceHolder(value);
    else
        ControlButtonLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkTextEditBoxLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const std::string& value,
                                                   engine::LayoutReader* reader) {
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
    if (name == "placeHolderStringID") {
        // The ID is resolved once, at load time, and only the resulting string is kept. It fills
        // the same field as "title|1", so whichever property comes later wins.
        b->setPlaceHolder(TextManager::sharedTextManager()->getText(value));
    } else if (name == "initStringID") {
        b->setText(TextManager::sharedTextManager()->getText(value));
    } else if (name == "inputFlag") {
        // Values outside the engine's range keep the box's setting.
        if (value >= 0 && value <= static_cast<int>(Flag::INITIAL_CAPS_ALL_CHARACTERS))
            b->setInputFlag(Flag(value));
    } else if (name == "inputMode") {
        // The range check comes before the cast, so a number below 0 or above SINGLE_LINE does not
        // become an enum value; the mode then stays as it was.
        if (value >= 0 && value <= static_cast<int>(Mode::SINGLE_LINE))
            b->setInputMode(Mode(value));
    } else if (name == "returnType") {
        if (value >= 0 && value <= static_cast<int>(Return::GO))
            b->setInitReturnType(Return(value));
    } else {
        ControlButtonLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
