// A clipping node whose mask is a picture: its children show only where the
// picture's alpha is above 0.05.
#pragma once

#include "engine/ClippingNode.h"
#include "engine/LayoutInterfaces.h"
#include "engine/NodeLoader.h"

namespace engine {
class SpriteFrame;
}

namespace QuorvelLib {

class ZelkSpriteClipper : public engine::ClippingNode, public engine::LayoutNodeLoadedListener {
public:
    static constexpr float kStencilAlphaThreshold = 0.05f;

    static ZelkSpriteClipper* create();
    ~ZelkSpriteClipper() override;

    virtual bool getFlipX() const { return flipX; }
    virtual void setFlipX(bool v) { flipX = v; }
    virtual bool getFlipY() const { return flipY; }
    virtual void setFlipY(bool v) { flipY = v; }
    // Builds the stencil sprite from the stored frame; without a frame the
    // children are drawn unclipped.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // Held with one reference until the clipper goes, so the frame cannot
    // disappear between the property and the end of loading.
    void setSpriteStencil(engine::SpriteFrame* frame);
    engine::SpriteFrame* getSpriteStencil() const { return stencilFrame; }

protected:
    ZelkSpriteClipper() = default;

private:
    bool flipX = false;
    bool flipY = false;
    engine::SpriteFrame* stencilFrame = nullptr;
};

// "ZelkSpriteClipper": "displayFrame" (spriteFrame), "flip" (flip).
class ZelkSpriteClipperLoader : public engine::NodeLoader {
public:
    static ZelkSpriteClipperLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                     const std::string& name, engine::SpriteFrame* frame,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeFlip(engine::Node* node, engine::Node* parent, const std::string& name,
                              const bool* flip, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
