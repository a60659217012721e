/*
 * Turns a texture, a rectangle in it and a trim offset into one recorded quad per draw. The create
 * functions go through makeSprite, and the init variants lead to the three-argument
 * initWithTexture, which sets the program, texture and rectangle. Changes to the rectangle or the
 * flips recompute offsetPosition_, so draw just reads it. setSpriteFrame applies a packed frame:
 * its offset, its texture if that differs, then its rectangle and untrimmed size.
 */
#include "engine/Sprite.h"

#include "engine/GLProgram.h"
#include "engine/Recorder.h"
#include "engine/ShaderCache.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Init is a callable that sets up the sprite and tells whether it worked. A failed sprite is
// deleted before autorelease, so the pool never holds it.
template <class Init>
Sprite* makeSprite(Init init) {
    Sprite* s = new Sprite();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite::~Sprite() { releaseAndClear(texture_); }

// A sprite without a texture is valid: its rectangle is empty, so draw records nothing until one
// is set. The overload that takes only a texture refuses null, as it needs the texture's size.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Flips and trim offset are cleared before setTextureRect, which computes the offset position
    // from them; a sprite initialised a second time would otherwise keep the old values.
    flipX_ = flipY_ = false;
    unflippedOffset_ = Vec2();
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height), false);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture took the trimmed rectangle as the content size and no offset; this second
    // pass brings in the frame's untrimmed size and trim offset.
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != texture_) assignRetained(texture_, texture);
    // Runs even when the texture is unchanged, so a blend function set by hand is lost on each
    // call.
    updateBlendFunc();
}

void Sprite::updateBlendFunc() {
    blendFunc_ = (texture_ && texture_->hasPremultipliedAlpha())
                     ? BlendFunc::ALPHA_PREMULTIPLIED
                     : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // The content size must be set first, because updateOffsetPosition reads it.
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

// The trim offset runs from the centre of the content to the centre of the drawn rectangle, so a
// flip just negates it. With content 100 wide, a rectangle 60 wide and offset 5, the quad starts
// at 5 + 20 = 25, or at -5 + 20 = 15 when flipped.
void Sprite::updateOffsetPosition() {
    const Size& content = getContentSize();
    Vec2 offset(flipX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                flipY_ ? -unflippedOffset_.y : unflippedOffset_.y);
    offsetPosition_ = Vec2(offset.x + (content.width - rect_.size.width) / 2.f,
                           offset.y + (content.height - rect_.size.height) / 2.f);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    unflippedOffset_ = frame->getOffset();
    // Skipping setTexture for the same texture keeps a custom blend function while frames of one
    // sheet follow each other.
    if (frame->getTexture() != texture_) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Compares everything a frame sets except the untrimmed size.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    // The unflipped offset goes into the frame, so showing it on a flipped sprite mirrors it once,
    // not twice. The current content size serves as the untrimmed size.
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffset_,
                                          getContentSize());
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    updateOffsetPosition();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateOffsetPosition();
}

void Sprite::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    if (rect_.size.width <= 0.f || rect_.size.height <= 0.f) return;
    RecordEntry& e = recorder.recordDraw(
        *this, nodeToWorld, recordType(),
        Rect(offsetPosition_.x, offsetPosition_.y, rect_.size.width, rect_.size.height));
    // A recorder that is off keeps nothing, so nothing is copied into it.
    if (!recorder.isEnabled()) return;
    // Only cached textures have a key; rendered text and generated pictures
    // leave it empty so that recorded frames stay the same from run to run.
    if (texture_) e.texture = texture_->getKey();
    e.blendFunc = blendFunc_;
    GLProgram* program = getShaderProgram();
    e.program = program;
    // The shader name is recorded only when it differs from the standard textured program.
    if (program && program->getName() != ShaderCache::kPositionTextureColor)
        e.shader = program->getName();
    // Comes last, so a subclass sees the filled entry and may change what was set above.
    completeRecord(e);
}

}  // namespace engine
