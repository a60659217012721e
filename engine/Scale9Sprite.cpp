/*
 * Cuts a picture into nine child sprites and stretches them to fill the node. The work has two
 * stages: buildSlices cuts the texture by the insets in effect, and layoutSlices places and scales
 * the results for the current content size. A new picture or new insets need both stages, in that
 * order, while a new size needs only the second. Without a picture the slices stay null and layout
 * passes over them, so an empty sprite can be sized first and given its picture later.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
// Autoreleases only after initialise succeeds, so that a failed object can be deleted without a
// pool still pointing at it.
template <class F>
Scale9Sprite* make(F&& initialise, Scale9Sprite* s) {
    if (s && initialise(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite* s) { return s->init(); }, new Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    // The sprite serves only to load the file and supply its frame.
    Sprite* picture = Sprite::create(file);
    if (!picture) return nullptr;
    SpriteFrame* frame = picture->getSpriteFrame();
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithSpriteFrame(frame, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); },
                new Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The slices are children, so cascading is what carries this node's opacity and colour to
    // them.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!init() || !frame || !frame->getTexture()) return false;
    // Stored before the frame is set, because setSpriteFrame cuts the slices from these insets.
    capInsets_ = capInsets;
    return setSpriteFrame(frame);
}

Scale9Sprite::~Scale9Sprite() { releaseAndClear(texture_); }

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    assignRetained(texture_, frame->getTexture());
    frameRect_ = frame->getRect();
    originalSize_ = frameRect_.size;
    // Only a sprite with no size yet takes the picture's own; one sized earlier keeps its size
    // when the picture changes.
    if (preferredSize_.width <= 0 && preferredSize_.height <= 0) preferredSize_ = originalSize_;
    buildSlices();
    // The base setter is enough here: the override would also run the layout that follows.
    Node::setContentSize(preferredSize_);
    layoutSlices();
    return true;
}

// Stored insets count only when both extents are positive; otherwise a 90 x 60 picture gives (30,
// 20, 30, 20), the middle third.
Rect Scale9Sprite::effectiveInsets() const {
    if (capInsets_.size.width > 0 && capInsets_.size.height > 0) return capInsets_;
    float w = originalSize_.width / 3.f, h = originalSize_.height / 3.f;
    return Rect(w, h, w, h);
}

void Scale9Sprite::buildSlices() {
    for (Sprite*& s : slices_) {
        // slices_ holds no references of its own, so each pointer is cleared as soon as its child
        // is removed.
        if (s) s->removeFromParentAndCleanup(true);
        s = nullptr;
    }
    if (!texture_) return;
    Rect in = effectiveInsets();
    // Columns and rows of the picture; rows counted from the top (texture
    // rectangles run downwards).
    float xs[4] = {0, in.origin.x, in.origin.x + in.size.width, originalSize_.width};
    // Four cut lines bound three bands: a height of 60 in thirds gives 0, 20, 40, 60.
    float ys[4] = {0, in.origin.y, in.origin.y + in.size.height, originalSize_.height};
    insetLeft_ = xs[1];
    insetRight_ = xs[3] - xs[2];
    insetTop_ = ys[1];
    insetBottom_ = ys[3] - ys[2];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cuts are relative to the frame, so its origin in the texture is added. Insets that
            // cross give an empty band, not a negative one.
            Rect r(frameRect_.origin.x + xs[col], frameRect_.origin.y + ys[row],
                   std::max(0.f, xs[col + 1] - xs[col]), std::max(0.f, ys[row + 1] - ys[row]));
            Sprite* s = Sprite::createWithTexture(texture_, r);
            if (!s) continue;
            // With the anchor at the bottom left, layoutSlices can position each slice by its
            // lower corner.
            s->setAnchorPoint(Vec2(0, 0));
            addChild(s);
            slices_[row * 3 + col] = s;
        }
    }
}

void Scale9Sprite::layoutSlices() {
    const Size& size = getContentSize();
    float left = insetLeft_, right = insetRight_, top = insetTop_, bottom = insetBottom_;
    // Too small for the corners: they shrink in proportion.
    float sx =
        (left + right) > size.width && (left + right) > 0 ? size.width / (left + right) : 1.f;
    float sy =
        (top + bottom) > size.height && (top + bottom) > 0 ? size.height / (top + bottom) : 1.f;
    // With side insets of 30, a width of 150 gives columns 30, 90, 30. A width of 40 makes sx 2/3,
    // giving 20, 0, 20.
    float colW[3] = {left * sx, std::max(0.f, size.width - (left + right) * sx), right * sx};
    float rowH[3] = {top * sy, std::max(0.f, size.height - (top + bottom) * sy), bottom * sy};
    float x0[3] = {0, colW[0], colW[0] + colW[1]};
    // Drawing y grows upwards: the top row sits highest.
    float y0[3] = {rowH[2] + rowH[1], rowH[2], 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Sprite* s = slices_[row * 3 + col];
            if (!s) continue;
            const Size& own = s->getContentSize();
            s->setPosition(Vec2(x0[col], y0[row]));
            // The scale is relative to the slice's own cut size: a 30 point centre filling 90
            // points is scaled by 3.
            s->setScale(own.width > 0 ? colW[col] / own.width : 0.f,
                        own.height > 0 ? rowH[row] / own.height : 0.f);
            // Set at each layout, so a band squeezed to nothing is hidden and shows again once
            // there is room.
            s->setVisible(colW[col] > 0 && rowH[row] > 0);
        }
    }
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    preferredSize_ = size;
    layoutSlices();
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    buildSlices();
    layoutSlices();
}

// Moves one edge and keeps the other three. On a 90 wide picture with a right inset of 30, a left
// inset of 20 leaves a middle of 40.
void Scale9Sprite::setInsetLeft(float v) {
    setCapInsets(Rect(v, insetTop_, originalSize_.width - v - insetRight_,
                      originalSize_.height - insetTop_ - insetBottom_));
}
void Scale9Sprite::setInsetTop(float v) {
    setCapInsets(Rect(insetLeft_, v, originalSize_.width - insetLeft_ - insetRight_,
                      originalSize_.height - v - insetBottom_));
}
void Scale9Sprite::setInsetRight(float v) {
    setCapInsets(Rect(insetLeft_, insetTop_, originalSize_.width - insetLeft_ - v,
                      originalSize_.height - insetTop_ - insetBottom_));
}
void Scale9Sprite::setInsetBottom(float v) {
    setCapInsets(Rect(insetLeft_, insetTop_, originalSize_.width - insetLeft_ - insetRight_,
                      originalSize_.height - insetTop_ - v));
}

}  // namespace engine
