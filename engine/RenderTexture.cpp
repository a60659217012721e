/*
 * Brackets drawing into an off-screen target by telling the Director's recorder where each pass
 * starts and stops. Setup makes the texture first, then a sprite over it, and draw() shows that
 * sprite. The sprite is held by reference instead of being added as a child, so enter, exit and
 * visit are passed on to it by hand. The drawing_ flag pairs the begin calls with end().
 */
#include "engine/RenderTexture.h"

#include <string>

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// Numbers the texture keys, so that two targets do not share one.
unsigned g_nextRenderTextureId = 1;
}

RenderTexture* RenderTexture::create(int width, int height) {
    return create(width, height, Texture2D::PixelFormat::RGBA8888, 0);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    return create(width, height, format, 0);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     unsigned depthStencilFormat) {
    RenderTexture* rt = new RenderTexture();
    if (rt->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        rt->autorelease();
        return rt;
    }
    // The failed object is in no pool yet, so it is deleted directly; the destructor releases
    // whatever init had already made.
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                           unsigned depthStencilFormat) {
    if (width <= 0 || height <= 0 || !Node::init()) return false;
    const float scale = Director::getInstance()->getContentScaleFactor();
    texture_ = new Texture2D();
    // Points become pixels with the fraction dropped: 5 points at scale 1.5 make 7 pixels.
    const int pw = static_cast<int>(static_cast<float>(width) * scale);
    const int ph = static_cast<int>(static_cast<float>(height) * scale);
    if (!texture_->initWithData(nullptr, 0, format, pw, ph)) return false;
    texture_->setContentScale(scale);
    texture_->setKey("RenderTexture#" + std::to_string(g_nextRenderTextureId++));
    depthStencilFormat_ = depthStencilFormat;

    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    // Held until the destructor, since no parent keeps the sprite.
    sprite_->retain();
    // Render targets come out upside down; the sprite turns them back.
    sprite_->setFlipY(true);
    sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);

    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setPosition(Vec2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f));
    return true;
}

RenderTexture::~RenderTexture() {
    releaseAndClear(sprite_);
    releaseAndClear(texture_);
}

void RenderTexture::beginPass(bool clear, const Color4F& color) {
    if (drawing_) return;  // nested begin on the same target: ignored
    drawing_ = true;
    // A pass that does not clear leaves the last clear colour as it was.
    if (clear) clearColor_ = color;
    Director::getInstance()->getRecorder()->beginRenderTexture(*this, clear, color);
}

void RenderTexture::begin() { beginPass(false, clearColor_); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginPass(true, Color4F(r, g, b, a));
}

// The depth is accepted but dropped: a recorded pass carries only a colour.
void RenderTexture::beginWithClear(float r, float g, float b, float a, float) {
    beginPass(true, Color4F(r, g, b, a));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float, int) {
    beginPass(true, Color4F(r, g, b, a));
}

void RenderTexture::end() {
    // An end without a begin is ignored, so passes_ counts only passes that were opened.
    if (!drawing_) return;
    drawing_ = false;
    ++passes_;
    Director::getInstance()->getRecorder()->endRenderTexture(*this);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::onEnter() {
    Node::onEnter();
    sprite_->onEnter();
}

// Undoes onEnter in reverse: the sprite leaves before its node does.
void RenderTexture::onExit() {
    sprite_->onExit();
    Node::onExit();
}

void RenderTexture::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    sprite_->visit(recorder, nodeToWorld);
}

}  // namespace engine
