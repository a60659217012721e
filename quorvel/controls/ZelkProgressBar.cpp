/*
 * Cuts one bar image into two caps and a stretched middle, and animates the length they span. The
 * loader stores cap sizes, length and image as the layout's properties arrive, so no order among
 * them is needed: onNodeLoaded lays the pieces out once more from the final values. Afterwards
 * setLength lays out by itself, while a new cap size or frame shows only after the next setLength
 * or refreshSprites. LengthTo calls setLength on each step, so the whole layout is worked out
 * again throughout the animation.
 */
#include "quorvel/controls/ZelkProgressBar.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/SpriteLook.h"

namespace QuorvelLib {

ZelkProgressBar* ZelkProgressBar::create() {
    auto* bar = new ZelkProgressBar();
    return finishCreate(bar, bar->init());
}

// Gives up the texture reference taken in setSpriteFrame. The three pieces are children, so the
// node tree owns them and they are not released here.
ZelkProgressBar::~ZelkProgressBar() { engine::releaseAndClear(barTexture); }

// The result is a reference, so the white value is a static that outlives the call.
const engine::Color3B& ZelkProgressBar::getColor() const {
    static const engine::Color3B white(255, 255, 255);
    return white;
}

// Safe to call before an image is set: the value is kept and refreshSprites returns early, leaving
// the layout to a later refresh.
void ZelkProgressBar::setLength(float value) {
    length = value;
    refreshSprites();
}

// Needed even if setLength has already laid out the bar during loading, because cap sizes or the
// image may have arrived after the length.
void ZelkProgressBar::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    refreshSprites();
    setWithClip(false);
}

// A null frame, or one without a texture, clears the image. Later refreshes then return at once
// and leave existing pieces as they are.
void ZelkProgressBar::setSpriteFrame(engine::SpriteFrame* frame) {
    engine::assignRetained(barTexture, frame != nullptr ? frame->getTexture() : nullptr);
}

// Takes the pointer by reference so that a newly made sprite lands in the caller's member. Later
// calls reuse that sprite and change only its texture, rectangle and position.
void ZelkProgressBar::placePiece(engine::Sprite*& piece, const engine::Rect& rect,
                                 const engine::Vec2& position) {
    if (piece == nullptr) {
        piece = engine::Sprite::createWithTexture(barTexture, rect);
        // The member stays null after a failed creation, so the next refresh tries again.
        if (piece == nullptr) return;
        addChild(piece);
        // With the anchor at the bottom left corner, position is the piece's left edge and the
        // offsets in refreshSprites need no half widths.
        piece->setAnchorPoint(engine::Vec2(0.f, 0.f));
    } else {
        piece->setTexture(barTexture);
        piece->setTextureRect(rect);
    }
    piece->setPosition(position);
}

// Works out cap widths and the middle width from the length, then places the pieces from left to
// right. With length 100 and caps of 4, the middle is 92 wide at x = 4 and the right cap starts at
// x = 96.
void ZelkProgressBar::refreshSprites() {
    // Without an image there is nothing to cut; the content size stays unchanged too.
    if (barTexture == nullptr) return;
    const engine::Size image = barTexture->getContentSize();
    const float W = image.width;
    const float H = image.height;
    float L = static_cast<float>(leftSize);
    float R = static_cast<float>(rightSize);
    const float N = length;
    // Width left for the middle. When negative, it is the amount by which the caps overlap.
    const float M = N - (L + R);
    // Each cap gives up half of the overlap. For length 6 and caps of 4, M is -2, so both caps
    // become 3 wide and meet at x = 3.
    if (M < 0.f) {
        L += M * 0.5f;
        R += M * 0.5f;
    }
    // A negative length would give the caps negative widths; they stop at 0.
    if (L < 0.f) L = 0.f;
    if (R < 0.f) R = 0.f;

    setContentSize(engine::Size(N, H));
    placePiece(leftSprite, engine::Rect(0.f, 0.f, L, H), engine::Vec2(0.f, 0.f));
    // The source column starts one point past the left cap: for L = 4 it covers x = 5 to 6 of the
    // image. Being one point wide, it can take the wanted width directly as its scale.
    placePiece(middleSprite, engine::Rect(L + 1.f, 0.f, 1.f, H), engine::Vec2(L, 0.f));
    // The sprite is still null if placePiece could not create it.
    if (middleSprite != nullptr) {
        if (M > 0.f) {
            middleSprite->setScaleX(M);
            middleSprite->setVisible(true);
        } else {
            // Hidden rather than removed, so a longer bar can show the same sprite again.
            middleSprite->setVisible(false);
        }
    }
    // Cut from the image's right edge, so a narrowed cap keeps its outermost columns; the left cap
    // likewise keeps its own outer edge.
    placePiece(rightSprite, engine::Rect(W - R, 0.f, R, H), engine::Vec2(N - R, 0.f));
}

// ---- LengthTo ---------------------------------------------------------------

LengthTo* LengthTo::create(float duration, float length) {
    auto* action = new LengthTo();
    action->initWithDuration(duration);
    action->endLength = length;
    action->autorelease();
    return action;
}

// The start length is read when the action starts, not when it is created, so the animation
// continues from whatever length the bar has then. A target of another type is left alone here and
// in update.
void LengthTo::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    if (auto* bar = dynamic_cast<ZelkProgressBar*>(target)) startLength = bar->getLength();
}

// Linear in t: from 20 to 100, t = 0.25 gives 20 + 80 * 0.25 = 40.
void LengthTo::update(float t) {
    if (auto* bar = dynamic_cast<ZelkProgressBar*>(target_))
        bar->setLength(startLength + (endLength - startLength) * t);
}

// The start length is not carried over; the copy reads its own when it starts.
LengthTo* LengthTo::clone() const { return create(duration_, endLength); }

LengthTo* LengthTo::reverse() const { return create(duration_, 0.f); }

// ---- Loader -----------------------------------------------------------------

ZelkProgressBarLoader* ZelkProgressBarLoader::loader() {
    return makeLoader<ZelkProgressBarLoader>();
}

engine::Node* ZelkProgressBarLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkProgressBar::create();
}

// The cast relies on createNode, which makes a ZelkProgressBar for this loader. The other handlers
// rely on it as well.
void ZelkProgressBarLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                  const std::string& name, float value,
                                                  engine::LayoutReader* reader) {
    if (name == "length") return static_cast<ZelkProgressBar*>(node)->setLength(value);
    engine::LayerLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkProgressBarLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                    const std::string& name, int value,
                                                    engine::LayoutReader* reader) {
    if (name == "leftPart") return static_cast<ZelkProgressBar*>(node)->setLeftSize(value);
    if (name == "rightPart") return static_cast<ZelkProgressBar*>(node)->setRightSize(value);
    engine::LayerLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkProgressBarLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                        const std::string& name,
                                                        engine::SpriteFrame* frame,
                                                        engine::LayoutReader* reader) {
    if (name == "displayFrame") return static_cast<ZelkProgressBar*>(node)->setSpriteFrame(frame);
    engine::LayerLoader::onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
}

// The setter does nothing, but matching the name here keeps the property from reaching the layer
// loader. The colour handler works the same way.
void ZelkProgressBarLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, uint8_t value,
                                                 engine::LayoutReader* reader) {
    if (name == "opacity") return static_cast<ZelkProgressBar*>(node)->setOpacity(value);
    engine::LayerLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkProgressBarLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::Color3B& color,
                                                   engine::LayoutReader* reader) {
    if (name == "color") return static_cast<ZelkProgressBar*>(node)->setColor(color);
    engine::LayerLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkProgressBarLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                      const std::string& name,
                                                      const engine::BlendFunc& blendFunc,
                                                      engine::LayoutReader* reader) {
    if (readLookBlendFunc(static_cast<ZelkProgressBar*>(node), name, blendFunc)) return;
    engine::LayerLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
}

void ZelkProgressBarLoader::onHandlePropTypeFlip(engine::Node* node, engine::Node* parent,
                                                 const std::string& name, const bool* flip,
                                                 engine::LayoutReader* reader) {
    // The bar is never flipped; layouts may still carry the property.
    (void)node;
    (void)parent;
    (void)name;
    (void)flip;
    (void)reader;
}

}  // namespace QuorvelLib
