/*
 * Turns a label's text and layout settings into placed lines and a sprite texture of matching
 * pixel size; the texture is sized without pixel data being supplied. Changes to the settings go
 * through textureChanged, which either runs updateTexture at once or, during a hold, leaves one
 * pending run for releaseTextureUpdates. Dropped textures can pass into a process-wide list of
 * spares, from which updateTexture of another label takes them. madeTexture_ marks the texture
 * this label made itself, and reuse and keeping both depend on it.
 */
#include "engine/LabelTTF.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
// Grown with some room more when it must grow, so that a longer text next
// (another name) fits without growing again.
void assignWithRoom(std::string& to, const std::string& text) {
    if (to.capacity() < text.size()) to.reserve(text.size() + 32);
    to.assign(text);
}

// The labels' spare textures: main-thread objects, as the labels are.
std::vector<Texture2D*>& spareTextures() {
    // Never deleted, so the list is still there for a label destroyed during static teardown. The
    // reserve covers the cap that both filling functions check, so adding a spare does not
    // reallocate.
    static auto* kept = [] {
        auto* v = new std::vector<Texture2D*>();
        v->reserve(LabelTTF::kSpareTextures);
        return v;
    }();
    return *kept;
}

// A kept texture only the spares hold, handed over with their reference.
Texture2D* takeSpareTexture() {
    std::vector<Texture2D*>& kept = spareTextures();
    // The latest kept first.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        Texture2D* texture = *it;
        // A texture may be kept while its old sprite or an autorelease still holds it; it is
        // skipped until the list's reference is the last one.
        if (texture->getReferenceCount() != 1) continue;
        // A reverse iterator's base() lies one past its element, hence the step first: with three
        // kept, rbegin() is index 2, its base() is end, and next(it).base() is index 2.
        kept.erase(std::next(it).base());
        // The previous user may have changed the filtering, which the next label must not inherit.
        texture->setAntiAliasTexParameters();
        return texture;
    }
    return nullptr;
}
}  // namespace

// Adds the list's own reference. A duplicate must be refused: two entries would mean two
// references, the count would never fall to 1, and takeSpareTexture would never hand the texture
// out.
void LabelTTF::keepSpareTexture(Texture2D* texture) {
    std::vector<Texture2D*>& kept = spareTextures();
    if (texture == nullptr || kept.size() >= kSpareTextures) return;
    for (Texture2D* k : kept)
        if (k == texture) return;
    texture->retain();
    kept.push_back(texture);
}

// count is a target for the whole list, not a number to add: with three kept, asking for five
// makes two, within the cap of kSpareTextures.
void LabelTTF::stockSpareTextures(std::size_t count) {
    std::vector<Texture2D*>& kept = spareTextures();
    // The spares hold the reference a new texture starts with.
    while (kept.size() < count && kept.size() < kSpareTextures) kept.push_back(new Texture2D());
}

// Runs before Sprite's destructor, while getTexture() still answers; the reference taken here lets
// the texture outlive the sprite.
LabelTTF::~LabelTTF() {
    if (keepsDroppedTextures_ && madeTexture_ != nullptr && getTexture() == madeTexture_)
        keepSpareTexture(madeTexture_);
}

// The old texture is kept before the base class replaces it, since that may drop its last
// reference. Clearing madeTexture_ stops the label from treating a texture set from outside as its
// own.
void LabelTTF::setTexture(Texture2D* texture) {
    Texture2D* shown = getTexture();
    if (shown != texture && shown != nullptr && shown == madeTexture_) {
        if (keepsDroppedTextures_) keepSpareTexture(shown);
        madeTexture_ = nullptr;
    }
    Sprite::setTexture(texture);
}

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
    // Fields are set directly, not through the setters, so that one update covers them all. The
    // update's result is not passed on: a font size of zero gives a label without a new texture,
    // not a failed init.
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    textureChanged();
    return true;
}

void LabelTTF::textureChanged() {
    if (holdUpdates_)
        heldChange_ = true;
    else
        updateTexture();
}

// However many changes were held, they cost one update; with none held, nothing is rebuilt.
void LabelTTF::releaseTextureUpdates() {
    holdUpdates_ = false;
    if (!heldChange_) return;
    heldChange_ = false;
    updateTexture();
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    assignWithRoom(text_, text);
    textureChanged();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    textureChanged();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    textureChanged();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    textureChanged();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    textureChanged();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    textureChanged();
}

// With mustUpdateTexture false the value is only stored, so a caller can set several styles and
// pay for one update with the last.
void LabelTTF::setFontFillColor(const Color3B& color, bool mustUpdateTexture) {
    if (color == fillColor_) return;
    fillColor_ = color;
    if (mustUpdateTexture) textureChanged();
}

void LabelTTF::enableStroke(const Color3B& color, float size, bool mustUpdateTexture) {
    strokeEnabled_ = true;
    strokeColor_ = color;
    strokeSize_ = size;
    if (mustUpdateTexture) textureChanged();
}

void LabelTTF::disableStroke(bool mustUpdateTexture) {
    if (!strokeEnabled_) return;
    strokeEnabled_ = false;
    if (mustUpdateTexture) textureChanged();
}

void LabelTTF::enableShadow(const Vec2& offset, float opacity, float blur, bool mustUpdateTexture) {
    shadowEnabled_ = true;
    shadowOffset_ = offset;
    shadowOpacity_ = opacity;
    shadowBlur_ = blur;
    if (mustUpdateTexture) textureChanged();
}

void LabelTTF::disableShadow(bool mustUpdateTexture) {
    if (!shadowEnabled_) return;
    shadowEnabled_ = false;
    if (mustUpdateTexture) textureChanged();
}

namespace {

// A text that lays out as itself on one line: ASCII without a line break.
// Such a text needs no layout pass, only its width.
bool isPlainLine(const std::string& text) {
    // Plain char may be signed, and a UTF-8 byte would then be negative and pass as below 0x80
    // without the cast.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\n') return false;
    return !text.empty();
}

}  // namespace

// Answers false for a font size of zero or less, leaving the texture, the lines and renderCount_
// as they were.
bool LabelTTF::updateTexture() {
    if (fontSize_ <= 0.f) return false;
    ++renderCount_;
    // A label made empty gets its first text later, in the middle of play:
    // the room for a line is made with the label.
    if (lines_.capacity() == 0) lines_.reserve(1);
    float wrap = dimensions_.width > 0.f ? dimensions_.width : 0.f;
    // A clock or a counter changes its text every second: its one line is
    // measured in place and the line buffers are reused.
    const bool plain = wrap <= 0.f && isPlainLine(text_);
    TextLayout& layout = layout_;
    if (plain) {
        // Bytes equal characters here because the text is ASCII, so "12:45" is five advances wide.
        // layout.lines is not refreshed on this path and may hold an earlier text, so the code
        // below must check plain before reading it.
        layout.width = static_cast<float>(text_.size()) * TextMetrics::advance('a', fontSize_);
        layout.lineHeight = TextMetrics::lineHeight(fontSize_);
    } else {
        TextMetrics::layout(text_, fontSize_, wrap, layout);
    }
    const std::size_t lineCount = plain ? 1 : layout.lines.size();
    const float layoutHeight = layout.lineHeight * static_cast<float>(lineCount);
    Size size(layout.width, layoutHeight);
    if (dimensions_.width > 0.f) size.width = dimensions_.width;
    // A height counts only together with a width: dimensions of 0 by 50 leave the label at its
    // natural size.
    if (dimensions_.width > 0.f && dimensions_.height > 0.f) size.height = dimensions_.height;
    if (text_.empty())
        size = dimensions_.width > 0.f && dimensions_.height > 0.f ? dimensions_ : Size();

    // Lines placed inside the content, top first (y grows downwards here).
    float blockTop = 0.f;
    // In a box 100 high, two lines of 20 start at 30 when centred and at 60 when bottom-aligned.
    // Text taller than the box gives a negative top.
    if (vAlignment_ == TextVAlignment::CENTER)
        blockTop = (size.height - layoutHeight) / 2.f;
    else if (vAlignment_ == TextVAlignment::BOTTOM)
        blockTop = size.height - layoutHeight;
    lines_.resize(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
        PlacedLine& placed = lines_[i];
        const std::string& line = plain ? text_ : layout.lines[i].text;
        assignWithRoom(placed.text, line);
        placed.width = plain ? layout.width : layout.lines[i].width;
        float x = 0.f;
        if (hAlignment_ == TextHAlignment::CENTER)
            x = (size.width - placed.width) / 2.f;
        else if (hAlignment_ == TextHAlignment::RIGHT)
            x = size.width - placed.width;
        placed.x = x;
        placed.top = blockTop + layout.lineHeight * static_cast<float>(i);
    }

    float scale = Director::getInstance()->getContentScaleFactor();
    // Rounded up so that a fraction of a pixel at the edge is not cut: 33.5 points at scale 1.5
    // are 50.25 pixels and take 51.
    int pw = static_cast<int>(std::ceil(size.width * scale));
    int ph = static_cast<int>(std::ceil(size.height * scale));
    Texture2D* texture = nullptr;
    Texture2D* shown = getTexture();
    // The texture this label made and nobody else holds is sized again in
    // place; one that a cache or another sprite shares is left alone.
    const bool reusable = reusesOwnTexture_ && shown != nullptr && shown == madeTexture_ &&
                          shown->getReferenceCount() == 1;
    // If resizing in place fails, control falls to the next branch, which tries a spare or new
    // texture.
    if (pw > 0 && ph > 0 && reusable &&
        shown->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, pw, ph)) {
        shown->setContentScale(scale);
        shown->setPremultipliedAlpha(true);
        texture = shown;
    } else if (pw > 0 && ph > 0) {
        // A spare and a new texture both arrive with one reference owned here, which autorelease
        // gives up later, after setTexture has run, or release gives up at once on failure.
        texture = takeSpareTexture();
        if (texture == nullptr) texture = new Texture2D();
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
    // Must follow setTexture, which compares the old texture with the old madeTexture_ to decide
    // whether to keep it. Both become null when the size is empty or no texture could be made.
    madeTexture_ = texture;
    setTextureRect(Rect(0, 0, size.width, size.height));
    return true;
}

// Records the whole text as set, without the line breaks that wrapping adds.
void LabelTTF::completeRecord(RecordEntry& entry) const { entry.text = text_; }

}  // namespace engine
