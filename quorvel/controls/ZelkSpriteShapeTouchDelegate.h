// Turns a sprite's picture into a one-bit opacity mask, so that a control
// can take touches only on the opaque pixels of its picture.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}

namespace QuorvelLib {

class ZelkSpriteShapeTouchDelegate {
public:
    ZelkSpriteShapeTouchDelegate() = default;
    ZelkSpriteShapeTouchDelegate(const ZelkSpriteShapeTouchDelegate&) = delete;
    ZelkSpriteShapeTouchDelegate& operator=(const ZelkSpriteShapeTouchDelegate&) = delete;

    virtual int getWidth() const { return maskWidth; }
    virtual int getHeight() const { return maskHeight; }
    virtual ~ZelkSpriteShapeTouchDelegate();
    // The sprite whose picture gives the shape; provided by the control.
    virtual engine::Sprite* regShapeSprite() = 0;

    // Builds the mask when switched on, frees it when switched off; nothing
    // when the flag already has that value.
    void setUseSpriteShapeTouch(bool on);
    bool getUseSpriteShapeTouch() const { return useShape; }
    void checkBuffer();
    // 1 (transparent) outside the picture, without a mask, or where the
    // pixel's alpha is 0; otherwise 0. y counts from the bottom of the picture.
    int getPixelTranspart(int x, int y) const;
    bool hasMask() const { return !mask.empty(); }

    // Bytes per mask row for a picture of that width.
    static int rowBytes(int width) { return (width / 8 + 1) * 8; }

protected:
    int maskWidth = 0;
    int maskHeight = 0;
    std::vector<uint8_t> mask;
    bool useShape = false;
};

}  // namespace QuorvelLib
