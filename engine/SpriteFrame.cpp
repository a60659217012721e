/*
 * Builds reference-counted frames that tie a rectangle to a texture. The create functions and
 * clone() all end in the five-argument createWithTexture(), which hands back an autoreleased
 * frame, or null when there is no texture. The texture is retained through setTexture() and let go
 * in the destructor.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        // Not yet autoreleased, so nothing else would free the failed frame.
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame::~SpriteFrame() { releaseAndClear(texture_); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize) {
    if (!texture) return false;
    setTexture(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) { assignRetained(texture_, texture); }

Rect SpriteFrame::getRectInPixels() const {
    // Without a texture, points count as pixels. At a scale of 2, a 10 x 20 rectangle at (5, 0)
    // becomes 20 x 40 at (10, 0).
    float s = texture_ ? texture_->getContentScale() : 1.f;
    return Rect(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s,
                rect_.size.height * s);
}

SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

}  // namespace engine
