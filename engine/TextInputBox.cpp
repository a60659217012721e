/*
 * Keeps an input box's text and its editing session and reports changes to the delegate. typeText
 * opens a session when none is open, while deleteBackward, pressReturn and endEditing do nothing
 * outside one. State is changed before the delegate hears of it, and the box is retained around
 * the calls, so a callback can remove it. setText and setMaxLength replace or cut the text without
 * a report.
 */
#include "engine/TextInputBox.h"

#include "engine/Recorder.h"
#include "engine/TextMetrics.h"

namespace engine {

TextInputBox* TextInputBox::create(const Size& size) {
    TextInputBox* box = new TextInputBox();
    if (!box->initWithSize(size)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool TextInputBox::initWithSize(const Size& size) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    return true;
}

void TextInputBox::setText(const std::string& text) {
    text_ = maxLength_ > 0 ? TextMetrics::truncateUtf8(text, static_cast<std::size_t>(maxLength_))
                           : text;
}

void TextInputBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
}

void TextInputBox::setMaxLength(int length) {
    maxLength_ = length;
    if (maxLength_ > 0)
        text_ = TextMetrics::truncateUtf8(text_, static_cast<std::size_t>(maxLength_));
}

void TextInputBox::beginEditing() {
    if (editing_) return;
    editing_ = true;
    retain();  // the delegate may remove the box
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
    release();
}

void TextInputBox::typeText(const std::string& text) {
    if (!editing_) beginEditing();
    // The begin callback may have ended the session again; the text is then dropped.
    if (!editing_) return;
    std::string next = text_ + text;
    if (maxLength_ > 0)
        next = TextMetrics::truncateUtf8(next, static_cast<std::size_t>(maxLength_));
    // At the limit nothing changes and nothing is reported: with a limit of 3, "abc" plus "d" is
    // cut back to "abc".
    if (next == text_) return;
    text_ = next;
    retain();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    release();
}

void TextInputBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // Counts code points, not bytes, so a character goes as a whole: "aé" has 3 bytes but 2 code
    // points, and keeping 1 leaves "a". The text is not empty here, so the count is at least 1.
    std::vector<uint32_t> cps = TextMetrics::decodeUtf8(text_);
    text_ = TextMetrics::truncateUtf8(text_, cps.size() - 1);
    retain();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    release();
}

void TextInputBox::endEditing() {
    if (!editing_) return;
    editing_ = false;
    retain();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    release();
}

void TextInputBox::pressReturn() {
    if (!editing_) return;
    // endEditing gives up its own hold before it returns, so this one keeps the box alive for the
    // return report.
    retain();
    endEditing();
    if (delegate_) delegate_->editBoxReturn(this);
    release();
}

void TextInputBox::onExit() {
    // A box leaving the screen closes its keyboard.
    endEditing();
    Node::onExit();
}

std::string TextInputBox::getDisplayedText() const {
    if (!contentVisible_) return std::string();
    if (text_.empty()) return placeHolder_;
    if (isPassword()) return std::string(TextMetrics::codePointCount(text_), '*');
    return text_;
}

std::string TextInputBox::describe() const {
    std::string out = "TextInputBox name=" + getName();
    if (isPassword())
        out += " text=<hidden, " + std::to_string(TextMetrics::codePointCount(text_)) + " chars>";
    else
        out += " text=\"" + text_ + "\"";
    out += " placeholder=\"" + placeHolder_ + "\"";
    out += " maxLength=" + std::to_string(maxLength_);
    out += editing_ ? " editing" : "";
    return out;
}

void TextInputBox::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    const Size& s = getContentSize();
    RecordEntry& e =
        recorder.recordDraw(*this, nodeToWorld, "TextInputBox", Rect(0, 0, s.width, s.height));
    e.text = getDisplayedText();
    // Follows the stored text, so the stars of a password take the font colour.
    e.color = text_.empty() ? placeholderColor_ : fontColor_;
}

}  // namespace engine
