// The sprite look that layouts set on many library nodes: "color" (color3),
// "opacity" (byte) and "blendFunc". Loaders of nodes that keep the look in
// their SpriteProtocol part read it through these; loaders of nodes without
// a look pass the names by. Each answers true when the name was the look's,
// so the loader hands every other name on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Types.h"
#include "quorvel/controls/SpriteProtocol.h"

namespace QuorvelLib {

bool readLookColor(SpriteProtocol* node, const std::string& name, const engine::Color3B& color);
bool readLookOpacity(SpriteProtocol* node, const std::string& name, uint8_t value);
bool readLookBlendFunc(SpriteProtocol* node, const std::string& name,
                       const engine::BlendFunc& blendFunc);

// The look property of each value type, for loaders that pass it by.
inline bool isLookColor(const std::string& name) { return name == "color"; }
inline bool isLookOpacity(const std::string& name) { return name == "opacity"; }
inline bool isLookBlendFunc(const std::string& name) { return name == "blendFunc"; }
// Any of the three, whatever the value type.
inline bool isLookProperty(const std::string& name) {
    return isLookColor(name) || isLookOpacity(name) || isLookBlendFunc(name);
}

}  // namespace QuorvelLib
