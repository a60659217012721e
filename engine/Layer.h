// Layers: full-window nodes that take touches and accelerometer readings,
// and the plain coloured layer.
#pragma once

#include "engine/Accelerometer.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public AccelerometerDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    bool init() override;

    // While touch is enabled and the layer runs, it is registered with the
    // touch dispatcher (see registerWithTouchDispatcher).
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers this layer in its touch mode at its priority; override to
    // register differently.
    virtual void registerWithTouchDispatcher();

    // While enabled and running, the layer is the accelerometer's delegate.
    virtual void setAccelerometerEnabled(bool on);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void didAccelerate(const Acceleration&) override {}

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    void reregister();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool accelerometerEnabled_ = false;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;
    bool isColorOpacityNode() const override { return true; }

protected:
    LayerColor() = default;

private:
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
