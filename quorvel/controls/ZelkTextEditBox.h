// A native text input box placed by a layout file. The layout describes it as
// a control button (size, backgrounds per state, title colour); once loaded,
// the control creates the platform's text box at the preferred size, applies
// what the layout set, hides the button look and reports the box's events to
// the nearest ancestor that listens to text boxes.
#pragma once

#include <string>

#include "engine/ControlButton.h"
#include "engine/ControlLoaders.h"
#include "engine/LayoutInterfaces.h"
#include "engine/TextInputBox.h"

namespace QuorvelLib {

class ZelkTextEditBox : public engine::ControlButton,
                        public engine::LayoutNodeLoadedListener,
                        public engine::LayoutMemberAssigner {
public:
    using ReturnType = engine::TextInputBox::KeyboardReturnType;
    using InputFlag = engine::TextInputBox::InputFlag;
    using InputMode = engine::TextInputBox::InputMode;

    static ZelkTextEditBox* create();
    ~ZelkTextEditBox() override;

    virtual const std::string& getDelegateName() const { return delegateName; }
    virtual void setDelegateName(const std::string& value) { delegateName = value; }
    virtual ReturnType getInitReturnType() const { return initReturnType; }
    virtual void setInitReturnType(ReturnType value) { initReturnType = value; }

    // Settings the layout gives; they reach the platform box when it is made
    // (and at once when it exists).
    void setPlaceHolder(const std::string& text);
    void setFontColor(const engine::Color3B& colour);
    void setInputFlag(InputFlag flag);
    void setInputMode(InputMode mode);
    void setMaxLength(int length);
    void setText(const std::string& text);
    // The box's text (the layout's initial text before the box exists).
    std::string getText() const;
    // Log-safe: never holds a password box's text.
    std::string describe() const;

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    bool onAssignCustomProperty(engine::Ref* target, const std::string& name,
                                const engine::LayoutValue& value) override;

    // The platform box; null until loading has finished.
    engine::TextInputBox* getTextBox() const { return box; }

protected:
    ZelkTextEditBox() = default;

private:
    std::string delegateName;
    ReturnType initReturnType = ReturnType::DEFAULT;
    std::string placeHolder;
    engine::Color3B fontColor = engine::Color3B::WHITE;
    InputFlag inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    InputMode inputMode = InputMode::SINGLE_LINE;
    int maxLength = 0;
    std::string initialText;
    engine::TextInputBox* box = nullptr;
};

// "maxLength" (integer), "titleColor|1" (color3: the font colour;
// "titleColor|2" and "titleColor|3" are ignored), "title|1" (text or string:
// the placeholder), "placeHolderStringID", "initStringID", "inputFlag",
// "inputMode", "returnType" (integerLabeled).
class ZelkTextEditBoxLoader : public engine::ControlButtonLoader {
public:
    static ZelkTextEditBoxLoader* loader();
    ZelkTextEditBoxLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
