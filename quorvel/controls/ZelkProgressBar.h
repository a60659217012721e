#pragma once
// A horizontal bar of variable length drawn from one bar image in three
// pieces: a fixed left cap, a stretched one-point middle column and a fixed
// right cap, so the caps keep their shape at any length.
#include "engine/ActionInterval.h"
#include "engine/NodeLoaders.h"
#include "quorvel/controls/ZelkControl.h"

namespace engine {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace engine

namespace QuorvelLib {

class ZelkProgressBar : public ZelkControl {
public:
    static ZelkProgressBar* create();
    ~ZelkProgressBar() override;

    virtual int getLeftSize() const { return leftSize; }
    // Stored only; the next refresh uses it.
    virtual void setLeftSize(int n) { leftSize = n; }
    virtual int getRightSize() const { return rightSize; }
    virtual void setRightSize(int n) { rightSize = n; }
    virtual float getLength() const { return length; }
    // Stores the length and lays the three pieces out again.
    virtual void setLength(float value);
    // The bar has no colour or opacity of its own: these do nothing.
    void setOpacity(uint8_t) override {}
    void setColor(const engine::Color3B&) override {}
    uint8_t getOpacity() const override { return 0; }
    const engine::Color3B& getColor() const override;

    // Refreshes the pieces, then turns clipping off.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The frame's whole texture becomes the bar image; no refresh.
    void setSpriteFrame(engine::SpriteFrame* frame);
    void refreshSprites();

    engine::Texture2D* getBarTexture() const { return barTexture; }
    engine::Sprite* getLeftSprite() const { return leftSprite; }
    engine::Sprite* getMiddleSprite() const { return middleSprite; }
    engine::Sprite* getRightSprite() const { return rightSprite; }

protected:
    ZelkProgressBar() = default;

    int leftSize = 4;
    int rightSize = 4;
    float length = 100.f;
    engine::Texture2D* barTexture = nullptr;  // held
    // Children, created on the first refresh with a texture.
    engine::Sprite* leftSprite = nullptr;
    engine::Sprite* middleSprite = nullptr;
    engine::Sprite* rightSprite = nullptr;

private:
    void placePiece(engine::Sprite*& piece, const engine::Rect& rect, const engine::Vec2& position);
};

// Brings a progress bar's length to a target over a duration.
class LengthTo : public engine::ActionInterval {
public:
    static LengthTo* create(float duration, float length);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    LengthTo* clone() const override;
    // Back to length 0 over the same duration.
    LengthTo* reverse() const override;

protected:
    LengthTo() = default;
    float endLength = 0.f;
    float startLength = 0.f;
};

// "ZelkProgressBar": "length" (float), "leftPart" and "rightPart" (integer),
// "displayFrame" (spriteFrame), "opacity", "color" (no effect), "blendFunc",
// flips accepted and ignored; the rest goes to the layer loader.
class ZelkProgressBarLoader : public engine::LayerLoader {
public:
    static ZelkProgressBarLoader* loader();

    ZelkProgressBarLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                     const std::string& name, engine::SpriteFrame* frame,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                   const std::string& name, const engine::BlendFunc& blendFunc,
                                   engine::LayoutReader* reader) override;
    void onHandlePropTypeFlip(engine::Node* node, engine::Node* parent, const std::string& name,
                              const bool* flip, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
