/*
 * Brackets the drawing of a node's content between stencil marks on the Recorder, with the stencil
 * drawn first as the mask. The stencil is held by reference and is not added as a child, so each
 * lifecycle call is passed on to it by hand. When it is swapped while the node runs, setStencil()
 * sends the exit and enter calls itself.
 */
#include "engine/ClippingNode.h"

#include "engine/Recorder.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = new ClippingNode();
    if (c->init(stencil)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() { releaseAndClear(stencil_); }

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same node again must not send it through exit and enter.
    if (stencil == stencil_) return;
    // The old stencil exits while its reference is still held, since dropping that may destroy it.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    assignRetained(stencil_, stencil);
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving mirrors entering: the stencil goes before the node here, and after it in onEnter().
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Recorder& recorder, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(recorder, parentToWorld);
        return;
    }
    // The stencil and the children both live in this node's space, so one transform serves them
    // all.
    const AffineTransform toWorld = AffineTransform::concat(nodeToParentTransform(), parentToWorld);
    recorder.beginStencil(*this, alphaThreshold_, inverted_);
    stencil_->visit(recorder, toWorld);
    recorder.endStencilMask(*this);
    // Node::visit would apply this node's transform again; draw the content
    // with the transform already made.
    const auto& kids = getChildren();
    std::size_t i = 0;
    // Stops at the first child whose order is not negative: with orders -1, 0 and 2, one child is
    // drawn beneath draw() and two above it.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) kids[i]->visit(recorder, toWorld);
    draw(recorder, toWorld);
    for (; i < kids.size(); ++i) kids[i]->visit(recorder, toWorld);
    recorder.endStencil(*this);
}

}  // namespace engine
