// A push button: a nine-slice background and a title per state. A touch
// that starts inside pushes and highlights it; lifting it fires touch up
// inside or outside. With zoom-on-touch-down set, a highlighted button eases
// to 1.1 times its size and back when the highlight ends.
#pragma once

#include <map>
#include <string>

#include "engine/Control.h"

namespace engine {

class LabelTTF;
class Scale9Sprite;
class SpriteFrame;

class ControlButton : public Control {
public:
    // The action tag of the touch-down zoom.
    static constexpr int kZoomActionTag = 0x0CCB0001;

    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& fontName,
                                 float fontSize);
    static ControlButton* create(Scale9Sprite* background);
    bool init() override;
    ~ControlButton() override;

    // Title per state; a state without its own title shows the normal one.
    virtual void setTitleForState(const std::string& title, unsigned state);
    std::string getTitleForState(unsigned state) const;
    virtual void setTitleColorForState(const Color3B& color, unsigned state);
    Color3B getTitleColorForState(unsigned state) const;
    virtual void setTitleTTFForState(const std::string& fontName, unsigned state);
    std::string getTitleTTFForState(unsigned state) const;
    virtual void setTitleTTFSizeForState(float size, unsigned state);
    float getTitleTTFSizeForState(unsigned state) const;
    LabelTTF* getTitleLabel() const { return titleLabel_; }
    // The title the current state shows.
    const std::string& getCurrentTitle() const { return currentTitle_; }

    // Background per state, held with one reference; a state without its
    // own background shows the normal one.
    virtual void setBackgroundSpriteForState(Scale9Sprite* sprite, unsigned state);
    virtual void setBackgroundSpriteFrameForState(SpriteFrame* frame, unsigned state);
    Scale9Sprite* getBackgroundSpriteForState(unsigned state) const;
    // The background shown now.
    Scale9Sprite* getBackgroundSprite() const { return backgroundSprite_; }

    // With a preferred size the button and its backgrounds take it;
    // otherwise the title plus margins (at least the background's own size).
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setMargins(float horizontal, float vertical);
    void setLabelAnchorPoint(const Vec2& anchor);
    const Vec2& getLabelAnchorPoint() const { return labelAnchorPoint_; }

    void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    bool isPushed() const { return pushed_; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void setOpacity(uint8_t opacity) override;
    void needsLayout() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    ControlButton() = default;
    void setPushed(bool pushed) { pushed_ = pushed; }

private:
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color3B> titleColors_;
    std::map<unsigned, std::string> titleFonts_;
    std::map<unsigned, float> titleSizes_;
    std::map<unsigned, Scale9Sprite*> backgrounds_;
    LabelTTF* titleLabel_ = nullptr;
    Scale9Sprite* backgroundSprite_ = nullptr;
    std::string currentTitle_;
    Size preferredSize_;
    float marginH_ = 24.f;
    float marginV_ = 12.f;
    Vec2 labelAnchorPoint_{0.5f, 0.5f};
    bool zoomOnTouchDown_ = true;
    bool pushed_ = false;
    bool inLayout_ = false;
};

}  // namespace engine
