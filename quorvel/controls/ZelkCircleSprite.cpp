/*
 * Scrolls a picture endlessly by drawing it as a grid of tiles. While the sprite is on stage, a
 * scheduled update moves two offsets by one step and wraps them within one picture. visit reads
 * the offsets, moves the node to each tile in turn and draws it, then puts the node back.
 */
#include "quorvel/controls/ZelkCircleSprite.h"

#include "quorvel/base/Create.h"
#include "quorvel/base/ScreenMetrics.h"

namespace QuorvelLib {

namespace {
const char* const kUpdateKey = "ZelkCircleSprite.onUpdate";

// Keeps the offset from 0 up to but not including extent. With extent 100, 99 plus 3 gives 102 and
// wraps to 2, and 0 minus 1 wraps to 99. It corrects once, so a step must not be longer than the
// extent.
float wrap(float offset, float step, float extent) {
    offset += step;
    if (offset > 0 && offset >= extent) offset -= extent;
    if (offset < 0) offset += extent;
    return offset;
}
}  // namespace

ZelkCircleSprite* ZelkCircleSprite::create() {
    auto* sprite = new ZelkCircleSprite();
    return finishCreate(sprite, sprite->init());
}

void ZelkCircleSprite::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setAnchorPoint(engine::Vec2(0, 0));
}

void ZelkCircleSprite::onEnter() {
    engine::Sprite::onEnter();
    // The callback captures the raw pointer, so onExit has to remove it under the same key.
    schedule([this](float dt) { onUpdate(dt); }, kUpdateKey);
}

void ZelkCircleSprite::onExit() {
    unschedule(kUpdateKey);
    engine::Sprite::onExit();
}

void ZelkCircleSprite::onUpdate(float) {
    const engine::Size& size = getContentSize();
    // A picture without extent cannot tile; its offsets stay put.
    if (size.width > 0) offsetX = wrap(offsetX, stepX, size.width);
    if (size.height > 0) offsetY = wrap(offsetY, stepY, size.height);
}

void ZelkCircleSprite::visit(engine::Recorder& recorder,
                             const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // Without an extent the row and column counts would divide by zero, so the sprite is drawn
    // once as usual.
    if (w <= 0 || h <= 0) {
        engine::Sprite::visit(recorder, parentToWorld);
        return;
    }
    const float designW = ScreenMetrics::s_designWidth;
    const float designH = ScreenMetrics::s_designHeight;
    // The extra rows cover the cut-off fraction, the row that starts one picture below the edge
    // and the shift. A height of 640 with tiles of 100 gives 6 + 3 = 9.
    const int rows = static_cast<int>(designH / h) + 3;
    const int columns = static_cast<int>(designW / w) + 3;
    const engine::Vec2 position = getPosition();
    setAnchorPoint(engine::Vec2(0, 0));
    for (int r = 0; r < rows; ++r) {
        const float y = offsetY - h + static_cast<float>(r) * h;
        // Skips rows wholly outside. At offset 0 the first row ends exactly at 0 and is left out.
        if (y >= designH || y + h <= 0) continue;
        for (int c = 0; c < columns; ++c) {
            const float x = offsetX - w + static_cast<float>(c) * w;
            if (x >= designW || x + w <= 0) continue;
            setPosition(engine::Vec2(x, y));
            engine::Sprite::visit(recorder, parentToWorld);
        }
    }
    // The tiles are a way of drawing: the node keeps where it was put.
    setPosition(position);
}

ZelkCircleSpriteLoader* ZelkCircleSpriteLoader::loader() {
    return makeLoader<ZelkCircleSpriteLoader>();
}

engine::Node* ZelkCircleSpriteLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkCircleSprite::create();
}

void ZelkCircleSpriteLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, float value,
                                                   engine::LayoutReader* reader) {
    auto* sprite = static_cast<ZelkCircleSprite*>(node);
    if (name == "stepx") {
        sprite->setStepX(value);
    } else if (name == "stepy") {
        sprite->setStepY(value);
    } else {
        engine::SpriteLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
    }
}

}  // namespace QuorvelLib
