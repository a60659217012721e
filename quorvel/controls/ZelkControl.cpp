/*
 * Gives a layer clipping to its own size and lets a layout bind members and handlers to it by
 * name. The size drives the clipping: setContentSize turns each new size into a rectangular
 * stencil, and visit draws the children through it when clipping is on. The stencil is not a
 * child, so the enter and exit methods pass each stage on to it by hand, after the layer on the
 * way in and before it on the way out. Handler names are looked up as member pointers and wrapped
 * in callables bound to the control.
 */
#include "quorvel/controls/ZelkControl.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/util/Geometry.h"

namespace QuorvelLib {

float ZelkControl::s_buttonCancelDeltaScale = 1.0f;
std::string ZelkControl::s_buttonClickSfx;
std::string ZelkControl::s_backButtonClickSfx;

ZelkControl* ZelkControl::create() {
    auto* c = new ZelkControl();
    return finishCreate(c, c->init());
}

bool ZelkControl::init() {
    // Has to come first: Layer::init leads to setContentSize, which already reads and replaces the
    // stencil.
    initClipper();
    // The layer takes the window size, and so the control gets a stencil.
    return Layer::init();
}

// Gives up the control's own reference, taken in setContentSize apart from whatever the clipper
// holds.
ZelkControl::~ZelkControl() { engine::releaseAndClear(sizedStencil_); }

bool ZelkControl::initClipper() { return Clipper::initClipper(nullptr); }

void ZelkControl::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

bool ZelkControl::onAssignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // Any name is accepted and registered, and the answer is true in every case.
    regeisterControl(memberName, node);
    return true;
}

bool ZelkControl::onAssignCustomProperty(engine::Ref*, const std::string&,
                                         const engine::LayoutValue&) {
    return true;
}

engine::MenuHandler ZelkControl::onResolveMenuSelector(engine::Ref*,
                                                       const std::string& handlerName) {
    MenuSelector selector = getMenuEventHandle(handlerName);
    // An empty callable tells the caller that the control has no handler of this name.
    if (selector == nullptr) return {};
    // The member pointer is called through a Ref, hence the conversion. The capture is a raw
    // pointer that retains nothing, so the callable must not be used after the control is gone.
    engine::Ref* self = this;
    return [self, selector](engine::Ref* sender) { (self->*selector)(sender); };
}

engine::ControlHandler ZelkControl::onResolveControlSelector(engine::Ref*,
                                                             const std::string& handlerName) {
    ControlSelector selector = getControlEventHandle(handlerName);
    if (selector == nullptr) return {};
    engine::Ref* self = this;
    return [self, selector](engine::Ref* sender, unsigned events) {
        (self->*selector)(sender, events);
    };
}

engine::CallFuncHandler ZelkControl::onResolveCallFuncSelector(engine::Ref*,
                                                               const std::string& handlerName) {
    CallFuncSelector selector = getCallFuncHandle(handlerName);
    if (selector == nullptr) return {};
    engine::Ref* self = this;
    return [self, selector](engine::Node* node) { (self->*selector)(node); };
}

float ZelkControl::getFullHeight() const { return getContentSize().height; }

engine::Node* ZelkControl::getChildByIndex(std::size_t i) const {
    const auto& kids = getChildren();
    // An index past the end gives null. A negative number passed in turns into a huge one and
    // gives null as well.
    return i < kids.size() ? kids[i] : nullptr;
}

engine::Rect ZelkControl::worldRect() const {
    const engine::Size& s = getContentSize();
    engine::Vec2 a = convertToWorldSpace(engine::Vec2(0, 0));
    engine::Vec2 b = convertToWorldSpace(engine::Vec2(s.width, s.height));
    // A negative scale swaps the corners, so they are sorted again. Corners that land at x 200 and
    // 100 give a left edge of 100 and a width of 100, not -100.
    float l = std::min(a.x, b.x), r = std::max(a.x, b.x), bottom = std::min(a.y, b.y),
          top = std::max(a.y, b.y);
    return engine::Rect(l, bottom, r - l, top - bottom);
}

bool ZelkControl::isInUIRect(float left, float top, float right, float bottom) const {
    // Screen coordinates have their origin at the top left, y down.
    engine::Rect w = worldRect();
    engine::Director* d = engine::Director::getInstance();
    // Converting flips y, so the upper left corner comes from the largest world y. In a window 600
    // high, a top edge at 500 becomes 100.
    engine::Vec2 ul = d->convertToUI(engine::Vec2(w.getMinX(), w.getMaxY()));
    engine::Vec2 lr = d->convertToUI(engine::Vec2(w.getMaxX(), w.getMinY()));
    return intersect(ul.x, ul.y, lr.x, lr.y, left, top, right, bottom);
}

bool ZelkControl::isInScreen() const {
    return isInUIRect(0, 0, ScreenMetrics::s_deviceWidth, ScreenMetrics::s_deviceHeight);
}

bool ZelkControl::isInClipper(const engine::Node* node) const {
    if (node == nullptr) return false;
    const engine::Size& s = getContentSize();
    // Goes through world space into the node's own space, so the node's side of the test is simply
    // its size from (0, 0), however the node is placed or scaled.
    engine::Vec2 a = node->convertToNodeSpace(convertToWorldSpace(engine::Vec2(0, 0)));
    engine::Vec2 b = node->convertToNodeSpace(convertToWorldSpace(engine::Vec2(s.width, s.height)));
    const engine::Size& n = node->getContentSize();
    return intersect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y),
                     0, 0, n.width, n.height);
}

// True means that this control and all its ancestors are visible; the first hidden one on the way
// up gives false.
bool ZelkControl::isRootHide() const {
    for (const engine::Node* n = this; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void ZelkControl::setContentSize(const engine::Size& size) {
    Layer::setContentSize(size);
    // A list sets every cell's size again each time it binds the cell; the
    // rectangle would come out the same.
    if (stencil != nullptr && stencil == sizedStencil_ && size == sizedStencilSize_) return;
    engine::DrawNode* shape = engine::DrawNode::create();
    const engine::Color4F white(1, 1, 1, 1);
    shape->drawPolygon({engine::Vec2(0, 0), engine::Vec2(size.width, 0),
                        engine::Vec2(size.width, size.height), engine::Vec2(0, size.height)},
                       white, 1, white);
    // Must be read before setStencil, while the old stencil can still be asked.
    bool entered = stencil != nullptr && stencil->isRunning();
    // The old stencil gets its exit before it is replaced, which keeps its enter and exit calls
    // paired.
    if (entered) onExitClipper();
    setStencil(shape);
    // Holding a reference keeps the address from being reused, so the pointer comparison above
    // reliably tells this rectangle from a stencil set by other code.
    engine::assignRetained(sizedStencil_, static_cast<engine::Node*>(shape));
    sizedStencilSize_ = size;
    // The new stencil missed the enter call of a running control. If the control is not running
    // yet, onEnter makes up for it.
    if (isRunning()) onEnterClipper();
}

void ZelkControl::onEnter() {
    Layer::onEnter();
    onEnterClipper();
}

void ZelkControl::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    onEnterTransitionDidFinishClipper();
}

void ZelkControl::onExitTransitionDidStart() {
    onExitTransitionDidStartClipper();
    Layer::onExitTransitionDidStart();
}

void ZelkControl::onExit() {
    onExitClipper();
    Layer::onExit();
    // Leaves the dispatcher without a pointer to a control that is off stage and may soon be
    // destroyed.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void ZelkControl::visitPlain(engine::Recorder& recorder, const engine::AffineTransform& toWorld) {
    const auto& kids = getChildren();
    std::size_t i = 0;
    // Relies on children sorted by z order, since it stops at the first one that is not negative.
    // For orders -2, -1, 0 and 3, two are drawn behind the control's own picture and two in front.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) kids[i]->visit(recorder, toWorld);
    draw(recorder, toWorld);
    for (; i < kids.size(); ++i) kids[i]->visit(recorder, toWorld);
}

void ZelkControl::visit(engine::Recorder& recorder, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const engine::AffineTransform toWorld =
        engine::AffineTransform::concat(nodeToParentTransform(), parentToWorld);
    // Without stencil bits in the frame buffer there is nothing to clip with, so the control is
    // drawn unclipped instead of not at all.
    if (withClip && getStencilBits() > 0) {
        // One reference in the capture keeps the callable inside std::function's
        // own storage: no allocation per clipped control per frame.
        struct Plain {
            ZelkControl* self;
            engine::Recorder* recorder;
            const engine::AffineTransform* toWorld;
        } plain{this, &recorder, &toWorld};
        // The callable refers to a local on the stack, so it may only run before drawClipped
        // returns and must not be stored.
        drawClipped(*this, recorder, toWorld,
                    [&plain] { plain.self->visitPlain(*plain.recorder, *plain.toWorld); });
    } else {
        visitPlain(recorder, toWorld);
    }
}

void ZelkControl::setName(const std::string& value) {
    // Two bases keep a name each, and both have to be set to stay equal. The qualified calls also
    // prevent this override from calling itself.
    engine::Node::setName(value);
    ControlHeader::setName(value);
}

void ZelkControl::setOpacity(uint8_t value) {
    // The sprite protocol and the layer each receive the value; setting only one would leave the
    // two apart.
    SpriteProtocol::setOpacity(value);
    Layer::setOpacity(value);
}

void ZelkControl::setColor(const engine::Color3B& value) {
    SpriteProtocol::setColor(value);
    Layer::setColor(value);
}

}  // namespace QuorvelLib
