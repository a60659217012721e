/*
 * Connects a window-sized node to touch and accelerometer input, and adds a variant that draws
 * itself as a coloured rectangle. The setters record what the layer wants, but the dispatcher and
 * accelerometer are told only while the layer runs; onEnter applies the stored wishes and onExit
 * withdraws them. LayerColor builds on the same setup, then replaces the size and sets colour and
 * opacity.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    Layer* l = new Layer();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Swallowing is passed on only in one-by-one mode; in all-at-once mode the setting is stored but
// has no effect here.
void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::AllAtOnce)
        d->addStandardDelegate(this, touchPriority_);
    else
        d->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

// The registration was made with the old mode, priority and swallowing, so it is removed and made
// anew. A layer that is not running has nothing to replace: onEnter will register it with the
// current values.
void Layer::reregister() {
    if (!touchEnabled_ || !isRunning()) return;
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        registerWithTouchDispatcher();
    else
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool on) {
    if (swallowsTouches_ == on) return;
    swallowsTouches_ = on;
    reregister();
}

void Layer::setAccelerometerEnabled(bool on) {
    if (accelerometerEnabled_ == on) return;
    accelerometerEnabled_ = on;
    if (!isRunning()) return;
    Accelerometer* a = Director::getInstance()->getAccelerometer();
    if (on)
        a->setDelegate(this);
    else if (a->getDelegate() == this)
        a->setDelegate(nullptr);
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
    if (accelerometerEnabled_) Director::getInstance()->getAccelerometer()->setDelegate(this);
}

void Layer::onExit() {
    // touchEnabled_ stays set, so the next onEnter registers the layer again.
    if (touchEnabled_) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Accelerometer* a = Director::getInstance()->getAccelerometer();
    if (a->getDelegate() == this) a->setDelegate(nullptr);
    Node::onExit();
}

LayerColor* LayerColor::create() {
    LayerColor* l = new LayerColor();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    // The window size is read once, here; a later change of the window does not resize the layer.
    const Size& s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    const Size& s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Calls Layer::init by its qualified name: a plain init() would dispatch to LayerColor::init,
    // which calls this method, and recurse without end. It also sets the window size, so the
    // requested size must be set after it.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    const Size& s = getContentSize();
    RecordEntry& e =
        recorder.recordDraw(*this, nodeToWorld, "LayerColor", Rect(0, 0, s.width, s.height));
    // The blend function is added to the entry the recorder has just returned.
    e.blendFunc = blendFunc_;
}

}  // namespace engine
