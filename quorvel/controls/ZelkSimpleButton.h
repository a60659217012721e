// The library's image button over the engine's image menu item: a zoom pulse
// on click, an optional immediate response with press-and-hold repeat, a
// back-button sound, a stroked caption and captions it steps through on
// each click.
#pragma once

#include <string>
#include <vector>

#include "engine/ControlLoaders.h"
#include "engine/LayoutInterfaces.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"
#include "quorvel/controls/CaptionStyle.h"
#include "quorvel/controls/ZelkSpriteShapeTouchDelegate.h"

namespace QuorvelLib {

class ZelkLabel;

class ZelkSimpleButton : public engine::MenuItemImage,
                         public engine::LayoutNodeLoadedListener,
                         public engine::TouchDelegate,
                         public ZelkSpriteShapeTouchDelegate,
                         public CaptionStyle {
public:
    static ZelkSimpleButton* create();
    ~ZelkSimpleButton() override;

    virtual bool getEatTouch() const { return eatTouch; }
    virtual void setEatTouch(bool value) { eatTouch = value; }
    virtual bool getZoomOnClick() const { return zoomOnClick; }
    virtual void setZoomOnClick(bool value) { zoomOnClick = value; }
    virtual bool getResponceRightNow() const { return responceRightNow; }
    virtual void setResponceRightNow(bool value) { responceRightNow = value; }
    virtual int32_t getPrio() const { return prio; }
    virtual void setPrio(int32_t value);
    virtual float getTouchScale() const { return touchScale; }
    virtual void setTouchScale(float value) { touchScale = value; }
    virtual float getTouchScaleY() const { return touchScaleY; }
    virtual void setTouchScaleY(float value) { touchScaleY = value; }
    virtual bool getAutoPlaySfx() const { return autoPlaySfx; }
    virtual void setAutoPlaySfx(bool value) { autoPlaySfx = value; }
    virtual bool getIsBackButton() const { return isBackButton; }
    virtual void setIsBackButton(bool value) { isBackButton = value; }
    // The normal image when it is a sprite: its picture gives the shape of the
    // pixel-exact hit test.
    engine::Sprite* regShapeSprite() override;
    virtual void registerWithTouchDispatcher();

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    // Captions stepped through on each click.
    void addStateCaption(const std::string& text);
    int32_t getState() const { return state; }
    void setState(int32_t i);
    void setStateCaption(int32_t i);
    void updateStateCaption();
    // Redraws the caption from the stored settings; nothing while string is empty.
    void updateLabelString();
    void onNormal();
    // Press-and-hold repeat, every frame while on the stage.
    void touchTimeUpdate(float dt);

    ZelkLabel* getCaptionLabel() const { return captionLabel; }
    engine::Node* getZoomHolder() const { return zoomHolder; }
    bool isPressed() const { return pressed; }

protected:
    ZelkSimpleButton() = default;

private:
    // The holder's zoom factor: the image grows by at most 4 units each side.
    float zoomScale() const;
    void showPressed(bool on);
    void pulse();
    bool hitsOpaquePixel(const engine::Vec2& viewPoint);

    bool eatTouch = true;
    bool zoomOnClick = true;
    bool responceRightNow = false;
    int32_t prio = 0;
    float touchScale = 1.0f;
    float touchScaleY = 0.0f;
    bool autoPlaySfx = true;
    bool isBackButton = false;
    bool pressed = false;
    float moved = 0.0f;
    double holdTime = 0.0;
    ZelkLabel* captionLabel = nullptr;
    engine::Node* zoomHolder = nullptr;
    std::vector<std::string> stateCaptions;
    int32_t state = 0;
};

// "labelAnchorPoint", "labelOffsetPoint" (point), "string" (text), "fontName"
// (font), "labelColor", "selectColor", "strokeColor" (color3),
// "touchPriority" (integer), "stringID" (integerLabeled), "fontSize"
// (scaledFloat), "strokeOpacity" (byte: the button's opacity), "touchScale",
// "touchScaleY", "strokeSize" (float), "eatTouch", "ResponceRightNow",
// "zoomOnClick", "accurateTouch", "autoplaysfx" (check); a "block" naming
// "onBack" marks a back button.
class ZelkSimpleButtonLoader : public engine::MenuItemImageLoader {
public:
    static ZelkSimpleButtonLoader* loader();
    ZelkSimpleButtonLoader() = default;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::Vec2& point, engine::LayoutReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& name,
                              const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& name,
                                 const std::string& fontName,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& name,
                                const engine::Color3B& color,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                        const std::string& name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                     const std::string& name, float value,
                                     engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& name,
                              uint8_t value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& name,
                               float value, engine::LayoutReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& name,
                               bool value, engine::LayoutReader* reader) override;
    void onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& name,
                               const engine::BlockData& block,
                               engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
