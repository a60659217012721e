#include "engine/LabelTTF.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Texture2D.h"

namespace engine {

LabelTTF* LabelTTF::create() {
    LabelTTF* l = new LabelTTF();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    LabelTTF* l = new LabelTTF();
    if (!l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LabelTTF::init() { return initWithString("", "Arial", 12.f); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::setFontFillColor(const Color3B& color, bool mustUpdateTexture) {
    if (color == fillColor_) return;
    fillColor_ = color;
    if (mustUpdateTexture) updateTexture();
}

void LabelTTF::enableStroke(const Color3B& color, float size, bool mustUpdateTexture) {
    strokeEnabled_ = true;
    strokeColor_ = color;
    strokeSize_ = size;
    if (mustUpdateTexture) updateTexture();
}

void LabelTTF::disableStroke(bool mustUpdateTexture) {
    if (!strokeEnabled_) return;
    strokeEnabled_ = false;
    if (mustUpdateTexture) updateTexture();
}

void LabelTTF::enableShadow(const Vec2& offset, float opacity, float blur, bool mustUpdateTexture) {
    shadowEnabled_ = true;
    shadowOffset_ = offset;
    shadowOpacity_ = opacity;
    shadowBlur_ = blur;
    if (mustUpdateTexture) updateTexture();
}

void LabelTTF::disableShadow(bool mustUpdateTexture) {
    if (!shadowEnabled_) return;
    shadowEnabled_ = false;
    if (mustUpdateTexture) updateTexture();
}

bool LabelTTF::updateTexture() {
    if (fontSize_ <= 0.f) return false;
    ++renderCount_;
    float wrap = dimensions_.width > 0.f ? dimensions_.width : 0.f;
    TextLayout layout = TextMetrics::layout(text_, fontSize_, wrap);
    Size size(layout.width, layout.height());
    if (dimensions_.width > 0.f) size.width = dimensions_.width;
    if (dimensions_.width > 0.f && dimensions_.height > 0.f) size.height = dimensions_.height;
    if (text_.empty())
        size = dimensions_.width > 0.f && dimensions_.height > 0.f ? dimensions_ : Size();

    // Lines placed inside the content, top first (y grows downwards here).
    float blockTop = 0.f;
    if (vAlignment_ == TextVAlignment::CENTER)
        blockTop = (size.height - layout.height()) / 2.f;
    else if (vAlignment_ == TextVAlignment::BOTTOM)
        blockTop = size.height - layout.height();
    lines_.clear();
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float x = 0.f;
        if (hAlignment_ == TextHAlignment::CENTER)
            x = (size.width - line.width) / 2.f;
        else if (hAlignment_ == TextHAlignment::RIGHT)
            x = size.width - line.width;
        lines_.push_back(
            {line.text, line.width, x, blockTop + layout.lineHeight * static_cast<float>(i)});
    }

    float scale = Director::getInstance()->getContentScaleFactor();
    int pw = static_cast<int>(std::ceil(size.width * scale));
    int ph = static_cast<int>(std::ceil(size.height * scale));
    Texture2D* texture = nullptr;
    if (pw > 0 && ph > 0) {
        texture = new Texture2D();
        if (texture->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, pw, ph)) {
            texture->setContentScale(scale);
            texture->setPremultipliedAlpha(true);
            texture->autorelease();
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    setTexture(texture);
    setTextureRect(Rect(0, 0, size.width, size.height));
    return true;
}

void LabelTTF::completeRecord(RecordEntry& entry) const { entry.text = text_; }

}  // namespace engine
