// The colour, opacity and blend function that a control stores for
// subclasses that style generated content (a marquee's label, for example).
#pragma once

#include <cstdint>

#include "engine/Types.h"

namespace QuorvelLib {

class SpriteProtocol {
public:
    virtual ~SpriteProtocol() = default;
    virtual uint8_t getOpacity() const { return opacity; }
    virtual void setOpacity(uint8_t value) { opacity = value; }
    virtual const engine::BlendFunc& getBlendFunc() const { return blendFunc; }
    virtual void setBlendFunc(const engine::BlendFunc& value) { blendFunc = value; }
    virtual const engine::Color3B& getColor() const { return color; }
    virtual void setColor(const engine::Color3B& value) { color = value; }

protected:
    uint8_t opacity = 255;
    // One and one-minus-source-alpha.
    engine::BlendFunc blendFunc{engine::blend::ONE, engine::blend::ONE_MINUS_SRC_ALPHA};
    engine::Color3B color{255, 255, 255};
};

}  // namespace QuorvelLib
