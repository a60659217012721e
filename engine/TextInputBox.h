#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class TextInputBox;

// What a text input box tells its owner. Every operation has an empty
// default, so owners implement only what they need.
class TextInputBoxDelegate {
public:
    virtual ~TextInputBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(TextInputBox*) {}
    virtual void editBoxEditingDidEnd(TextInputBox*) {}
    virtual void editBoxTextChanged(TextInputBox*, const std::string&) {}
    virtual void editBoxReturn(TextInputBox*) {}
};

// The platform's native text box, headless: the keyboard is driven by the
// test-facing calls beginEditing / typeText / deleteBackward / pressReturn.
// A password box shows one "*" per character, and its text never appears in
// descriptions, recorder entries or logs.
class TextInputBox : public Node {
public:
    // The numeric values are the ones layout files carry.
    enum class InputMode {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6
    };
    enum class InputFlag {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4,
    };
    enum class KeyboardReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };

    static TextInputBox* create(const Size& size);
    bool initWithSize(const Size& size);

    // Cut to the maximum length (in characters) when one is set.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text) { placeHolder_ = text; }
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setFont(const std::string& name, float size);
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color) { fontColor_ = color; }
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color) { placeholderColor_ = color; }
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }

    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    bool isPassword() const { return inputFlag_ == InputFlag::PASSWORD; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    // 0 or less: no limit. Characters are UTF-8 code points.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // Not owned.
    void setDelegate(TextInputBoxDelegate* delegate) { delegate_ = delegate; }
    TextInputBoxDelegate* getDelegate() const { return delegate_; }

    // The keyboard. beginEditing tells the delegate that editing began (once
    // per session); typeText appends what still fits and reports the change;
    // pressReturn ends editing and then reports the return key.
    void beginEditing();
    void typeText(const std::string& text);
    void deleteBackward();
    void pressReturn();
    // Closes the keyboard without the return key.
    void endEditing();
    bool isEditing() const { return editing_; }
    // What the box shows: the placeholder when empty, stars for a password,
    // nothing while its content is hidden (a label shows the text instead).
    std::string getDisplayedText() const;
    void setContentVisible(bool visible) { contentVisible_ = visible; }
    bool isContentVisible() const { return contentVisible_; }
    // A log-safe description; never holds a password box's text.
    std::string describe() const;

    void onExit() override;
    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;

private:
    std::string text_;
    std::string placeHolder_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20.f;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    int maxLength_ = 0;
    bool editing_ = false;
    bool contentVisible_ = true;
    TextInputBoxDelegate* delegate_ = nullptr;
};

}  // namespace engine
