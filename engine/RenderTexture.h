// An off-screen drawing target. Between begin() and end(), whatever is
// visited is recorded as drawn into this target; the node itself shows the
// result through its sprite, centred on the node.
#pragma once

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    // The usual value for a combined 24-bit depth and 8-bit stencil buffer.
    static constexpr unsigned kDepth24Stencil8 = 0x88F0;

    // Width and height in points; the texture has them times the content scale.
    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format);
    // depthStencilFormat is kept for callers that ask for depth and stencil;
    // headless it only records the request.
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format,
                                 unsigned depthStencilFormat);
    virtual bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                        unsigned depthStencilFormat);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    // A complete pass that only clears the target.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }
    // Completed begin/end passes.
    unsigned getPassCount() const { return passes_; }
    const Color4F& getLastClearColor() const { return clearColor_; }
    unsigned getDepthStencilFormat() const { return depthStencilFormat_; }

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }

    void onEnter() override;
    void onExit() override;
    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;

protected:
    RenderTexture() = default;

private:
    void beginPass(bool clear, const Color4F& color);

    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
    unsigned passes_ = 0;
    Color4F clearColor_{0.f, 0.f, 0.f, 0.f};
    unsigned depthStencilFormat_ = 0;
};

}  // namespace engine
