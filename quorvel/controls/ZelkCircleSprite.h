// A picture tiled over the whole design area whose tiling shifts a fixed
// step every frame, so that a seamless texture scrolls without end (moving
// backdrops).
#pragma once

#include "engine/LayoutInterfaces.h"
#include "engine/NodeLoaders.h"
#include "engine/Sprite.h"

namespace QuorvelLib {

class ZelkCircleSprite : public engine::Sprite, public engine::LayoutNodeLoadedListener {
public:
    static ZelkCircleSprite* create();

    // Points per frame; the step does not depend on the frame time.
    virtual float getStepX() const { return stepX; }
    virtual void setStepX(float value) { stepX = value; }
    virtual float getStepY() const { return stepY; }
    virtual void setStepY(float value) { stepY = value; }
    // Tiles start at the sprite's lower left corner.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onEnter() override;
    void onExit() override;
    // Draws the picture once per tile that meets the design area.
    void visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) override;

    // Moves the tiling one step on, wrapping within one picture.
    void onUpdate(float dt);

    float getOffsetX() const { return offsetX; }
    float getOffsetY() const { return offsetY; }

protected:
    ZelkCircleSprite() = default;

private:
    float stepX = -1.f;
    float stepY = 0.f;
    float offsetX = 0.f;
    float offsetY = 0.f;
};

// "ZelkCircleSprite": "stepx", "stepy" (float), and the sprite's own.
class ZelkCircleSpriteLoader : public engine::SpriteLoader {
public:
    static ZelkCircleSpriteLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
