#include "quorvel/controls/SpriteLook.h"

namespace QuorvelLib {

// The values go to the SpriteProtocol part itself, not through a node's own
// setters of the same names.
bool readLookColor(SpriteProtocol* node, const std::string& name, const engine::Color3B& color) {
    if (!isLookColor(name)) return false;
    node->SpriteProtocol::setColor(color);
    return true;
}

bool readLookOpacity(SpriteProtocol* node, const std::string& name, uint8_t value) {
    if (!isLookOpacity(name)) return false;
    node->SpriteProtocol::setOpacity(value);
    return true;
}

bool readLookBlendFunc(SpriteProtocol* node, const std::string& name,
                       const engine::BlendFunc& blendFunc) {
    if (!isLookBlendFunc(name)) return false;
    node->SpriteProtocol::setBlendFunc(blendFunc);
    return true;
}

}  // namespace QuorvelLib
