/*
 * Draws a node's content only where a separate stencil node leaves its mark, and lets such draws
 * nest. The owner passes its stage events to the stencil and hands its normal drawing to
 * drawClipped as a callback. That call brackets the stencil and the content with recorder marks.
 * The nesting level and the bit count are shared by all clippers, so the level must be back at its
 * old value when a draw returns.
 */
#include "quorvel/controls/Clipper.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/ShaderCache.h"
#include "engine/StencilBuffer.h"

namespace QuorvelLib {

int Clipper::s_stencilBits = -1;
int Clipper::s_layer = -1;
bool Clipper::s_nestingWarned = false;

namespace {

// Covers the whole subtree, since a program set on the root alone would leave its descendants with
// their own.
void setProgramRecursive(engine::Node* node, engine::GLProgram* program) {
    node->setShaderProgram(program);
    for (engine::Node* child : node->getChildren()) setProgramRecursive(child, program);
}

}  // namespace

Clipper::~Clipper() { engine::releaseAndClear(stencil); }

bool Clipper::initClipper() { return initClipper(nullptr); }

bool Clipper::initClipper(engine::Node* node) {
    setStencil(node);
    alphaThreshold = 1.0f;
    inverted = false;
    // A negative count means not read yet; later clippers reuse the stored number.
    if (s_stencilBits < 0) s_stencilBits = engine::StencilBuffer::queryStencilBits();
    return true;
}

void Clipper::setStencil(engine::Node* node) { engine::assignRetained(stencil, node); }

// The stencil is held in its own field, not added as a child here, so the owner has to forward its
// enter and exit events through these four methods.
void Clipper::onEnterClipper() {
    if (stencil) stencil->onEnter();
}
void Clipper::onEnterTransitionDidFinishClipper() {
    if (stencil) stencil->onEnterTransitionDidFinish();
}
void Clipper::onExitTransitionDidStartClipper() {
    if (stencil) stencil->onExitTransitionDidStart();
}
void Clipper::onExitClipper() {
    if (stencil) stencil->onExit();
}

int Clipper::getStencilBits() { return s_stencilBits; }
int Clipper::getCurrentLayer() { return s_layer; }
void Clipper::forgetStencilBits() {
    s_stencilBits = -1;
    s_nestingWarned = false;
}

void Clipper::drawClipped(engine::Node& owner, engine::Recorder& recorder,
                          const engine::AffineTransform& nodeToWorld,
                          const std::function<void()>& drawPlain) {
    if (stencil == nullptr || !stencil->isVisible()) {
        // Nothing to clip to: an inverted clip shows everything, a plain one nothing.
        if (inverted) drawPlain();
        return;
    }
    // Each level needs one bit. With 8 bits levels 0 to 7 can clip, and a draw inside level 7
    // finds 7 + 1 == 8 and goes unclipped. With 0 bits even the outermost draw does, as -1 + 1 ==
    // 0.
    if (s_layer + 1 == s_stencilBits) {
        if (!s_nestingWarned) {
            s_nestingWarned = true;
            std::fprintf(stderr,
                         "Clipper: nesting is deeper than the %d stencil bits; inner content draws "
                         "unclipped\n",
                         s_stencilBits);
        }
        drawPlain();
        return;
    }
    // Raised before the content is drawn, so a clipper nested inside it takes the next level; the
    // decrement at the end pairs with this.
    ++s_layer;
    // The recorder stands for the stencil state: begin marks the saved state and
    // this layer's write mask, the window-sized rectangle resets the layer's bit,
    // the stencil marks its pixels, then the content draws where the bits match.
    recorder.beginStencil(owner, alphaThreshold, inverted);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    recorder.recordDraw(owner, engine::AffineTransform::identity(), "StencilReset",
                        engine::Rect(0, 0, win.width, win.height));
    // At the default threshold of 1 the stencil keeps its own programs. The alpha-test program is
    // set on each draw, so nodes added to the stencil since the last one get it too.
    if (alphaThreshold < 1.0f) {
        setProgramRecursive(stencil, engine::ShaderCache::getInstance()->programForKey(
                                         engine::ShaderCache::kPositionTextureColorAlphaTest));
    }
    stencil->visit(recorder, nodeToWorld);
    // Has to come after the stencil and before the content, as it separates drawing the mask from
    // drawing through it.
    recorder.endStencilMask(owner);
    drawPlain();
    recorder.endStencil(owner);
    --s_layer;
}

}  // namespace QuorvelLib
