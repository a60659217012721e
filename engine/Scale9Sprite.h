// A nine-slice sprite: a picture cut into a 3 x 3 grid by its cap insets.
// Stretched to any size, the four corners keep their size, the edges
// stretch along their length and the centre fills the rest.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null when the picture cannot be read.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    // The whole picture of frame; capInsets in points inside it, a zero
    // rectangle meaning "the middle third".
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    // The content size: the slices are laid out again.
    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    // The picture's own size.
    const Size& getOriginalSize() const { return originalSize_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    float getInsetLeft() const { return insetLeft_; }
    float getInsetTop() const { return insetTop_; }
    float getInsetRight() const { return insetRight_; }
    float getInsetBottom() const { return insetBottom_; }

    // Replaces the picture, keeping the preferred size.
    bool setSpriteFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return texture_; }

    // Slices in row order from the top: 0 top left ... 8 bottom right.
    Sprite* getSlice(int index) const { return slices_[index]; }

private:
    Scale9Sprite() = default;
    void buildSlices();
    void layoutSlices();
    // The insets in effect: the stored ones, or thirds when they are zero.
    Rect effectiveInsets() const;

    Texture2D* texture_ = nullptr;
    Rect frameRect_;
    Size originalSize_;
    Size preferredSize_;
    Rect capInsets_;
    float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
    Sprite* slices_[9] = {};
};

}  // namespace engine
