// The library's push button over the engine's control button: a touch
// priority, touch swallowing, scaled hit area, the shared press-cancel rule
// and an automatic click sound.
#pragma once

#include "engine/ControlButton.h"
#include "engine/ControlLoaders.h"
#include "engine/LayoutInterfaces.h"

namespace QuorvelLib {

class ZelkButton : public engine::ControlButton, public engine::LayoutNodeLoadedListener {
public:
    static ZelkButton* create();
    ~ZelkButton() override;

    virtual bool getEatTouch() const { return eatTouch; }
    virtual void setEatTouch(bool value) { eatTouch = value; }
    virtual int32_t getPrio() const { return prio; }
    // A button already registered keeps its old priority until it re-enters.
    virtual void setPrio(int32_t value);
    virtual bool getAutoPlaySfx() const { return autoPlaySfx; }
    virtual void setAutoPlaySfx(bool value) { autoPlaySfx = value; }
    virtual float getTouchScale() const { return touchScale; }
    virtual void setTouchScale(float value) { touchScale = value; }
    virtual float getTouchScaleY() const { return touchScaleY; }
    virtual void setTouchScaleY(float value) { touchScaleY = value; }
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    // The hit test with the button's hit scales.
    bool isTouchInside(const engine::Touch* touch) const override;

    float getMoved() const { return moved; }

protected:
    ZelkButton() = default;

private:
    bool eatTouch = true;
    int32_t prio = 0;
    bool autoPlaySfx = true;
    float touchScale = 1.0f;
    float touchScaleY = 0.0f;
    float moved = 0.0f;
};

// "touchPriority" (integer), "stringID" (integerLabeled: the normal title),
// "touchScale", "touchScaleY" (float), "eatTouch" (check).
class ZelkButtonLoader : public engine::ControlButtonLoader {
public:
    static ZelkButtonLoader* loader();
    ZelkButtonLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
