// Draws its children only where its stencil node draws (or only where it does
// not, when inverted). With an alpha threshold below 1, stencil pixels whose
// alpha is at or below the threshold do not count.
#pragma once

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);
    ~ClippingNode() override;

    // Held with one reference; it enters and exits with this node.
    Node* getStencil() const { return stencil_; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    // Without a stencil the children are drawn unclipped. Otherwise:
    // StencilBegin, the stencil's draws (marked as mask), StencilMaskEnd, the
    // clipped content, StencilEnd.
    void visit(Recorder& recorder, const AffineTransform& parentToWorld) override;

protected:
    ClippingNode() = default;

private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace engine
