// Clipping to a stencil node with the stencil buffer, one stencil bit per
// nesting level. A clipper is mixed into a node; the node's draw traversal
// hands its content to drawClipped.
#pragma once

#include <functional>

#include "engine/Node.h"

namespace engine {
class Recorder;
}

namespace QuorvelLib {

class Clipper {
public:
    Clipper() = default;
    virtual ~Clipper();
    Clipper(const Clipper&) = delete;
    Clipper& operator=(const Clipper&) = delete;

    // initClipper() clears the stencil through the virtual initClipper(null).
    virtual bool initClipper();
    // Holds node (may be null), threshold 1, not inverted. The first call of
    // the process reads the frame buffer's stencil bits.
    virtual bool initClipper(engine::Node* stencil);
    virtual void onEnterClipper();
    virtual void onEnterTransitionDidFinishClipper();
    virtual void onExitTransitionDidStartClipper();
    virtual void onExitClipper();

    void setStencil(engine::Node* stencil);
    engine::Node* getStencil() const { return stencil; }
    void setAlphaThreshold(float value) { alphaThreshold = value; }
    float getAlphaThreshold() const { return alphaThreshold; }
    void setInverted(bool value) { inverted = value; }
    bool isInverted() const { return inverted; }

    // The shared stencil-bit count; -1 until the first initClipper.
    static int getStencilBits();
    // The nesting level being drawn: -1 outside any clipping draw.
    static int getCurrentLayer();
    // Makes the next initClipper read the stencil bits again (a test that
    // changes the frame buffer's depth).
    static void forgetStencilBits();

protected:
    // Draws through the stencil procedure. owner is the node, nodeToWorld its
    // transform; drawPlain draws the owner and its children unclipped.
    void drawClipped(engine::Node& owner, engine::Recorder& recorder,
                     const engine::AffineTransform& nodeToWorld,
                     const std::function<void()>& drawPlain);

    engine::Node* stencil = nullptr;
    float alphaThreshold = 0.f;
    bool inverted = false;

private:
    static int s_stencilBits;
    static int s_layer;
    static bool s_nestingWarned;
};

}  // namespace QuorvelLib
