// A horizontal slider: a background, a progress bar that grows from the
// left up to the thumb, and the thumb. Every change of value fires
// value changed.
#pragma once

#include "engine/Control.h"

namespace engine {

class Sprite;

class ControlSlider : public Control {
public:
    // Null when any sprite is missing.
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);
    ~ControlSlider() override;

    // Clamped to the bounds; fires value changed.
    virtual void setValue(float value);
    float getValue() const { return value_; }
    // Moving a bound past the other drags it along; the value is clamped.
    void setMinimumValue(float value);
    float getMinimumValue() const { return minimumValue_; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return maximumValue_; }

    Sprite* getBackgroundSprite() const { return background_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    bool isTouchInside(const Touch* touch) const override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

protected:
    ControlSlider() = default;

private:
    float valueForLocation(const Vec2& nodePoint) const;

    Sprite* background_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    Rect progressFullRect_;
    float value_ = 0.f;
    float minimumValue_ = 0.f;
    float maximumValue_ = 1.f;
};

}  // namespace engine
