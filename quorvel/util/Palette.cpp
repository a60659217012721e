/*
 * Keeps a table from colour names to RGBA values, filled by loadFromFile and read by the two
 * getters. The shared palette is created on first use and starts empty, so lookups give white
 * until a file is loaded.
 */
#include "quorvel/util/Palette.h"

#include <cstdlib>

#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/ZelkJsonNode.h"

namespace QuorvelLib {

Palette* Palette::s_sharedPalette = nullptr;

Palette* Palette::sharedPalette() {
    if (!s_sharedPalette) s_sharedPalette = new Palette();
    return s_sharedPalette;
}

void Palette::loadFromFile(const std::string& path) {
    colours.clear();
    std::string full = FileManager::getFullPath(path);
    if (!FileManager::isFileExist(full)) return;
    auto members = ZelkJsonNode::loadDicsListFromFile(full);
    for (const auto& member : *members) {
        auto parts = split(member.second.c_str(), ',');
        // A colour needs all four parts; shorter texts are skipped.
        if (parts->size() < 4) continue;
        auto byte = [&](size_t i) {
            // Only the low eight bits are kept, so 256 becomes 0, 300 becomes 44 and -1 becomes
            // 255. A part that does not start with a number counts as 0.
            return static_cast<uint8_t>(atoi((*parts)[i].c_str()) & 0xFF);
        };
        colours[member.first] = engine::Color4B(byte(0), byte(1), byte(2), byte(3));
    }
}

engine::Color4B Palette::getColor4B(const std::string& name) const {
    auto it = colours.find(name);
    return it == colours.end() ? engine::Color4B(255, 255, 255, 255) : it->second;
}

engine::Color3B Palette::getColor3B(const std::string& name) const {
    // The white fallback comes from getColor4B; alpha is dropped.
    engine::Color4B c = getColor4B(name);
    return engine::Color3B(c.r, c.g, c.b);
}

}  // namespace QuorvelLib
