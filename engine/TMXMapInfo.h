// What a TMX tile-map file holds: the map's orientation, size in tiles and
// tile size, its tilesets (inline or from a .tsx file next to the map), its
// tile layers with their global tile ids, and the map's and layers' named
// properties. Object groups and image layers are skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

enum class TMXOrientation { Orthogonal, Isometric };

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    float spacing = 0.f;
    float margin = 0.f;
    // The picture path as the map names it, joined to the map's folder.
    std::string imagePath;
    Size imageSize;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    // Row by row from the top row; 0 is an empty cell. The flip flags of the
    // format stay in the top bits.
    std::vector<uint32_t> tiles;
    uint8_t opacity = 255;
    bool visible = true;
    Vec2 offset;
    std::map<std::string, std::string> properties;
};

struct TMXMapInfo {
    TMXOrientation orientation = TMXOrientation::Orthogonal;
    int width = 0;
    int height = 0;
    Size tileSize;
    std::vector<TMXTilesetInfo> tilesets;
    std::vector<TMXLayerInfo> layers;
    std::map<std::string, std::string> properties;

    // Maps larger than this many cells per layer are refused.
    static constexpr long long kMaxCells = 1LL << 22;

    // Parses TMX text; folder (ending with "/" or empty) is where the map's
    // relative file names are looked up. False with a message on any error.
    static bool parse(const std::string& text, const std::string& folder, TMXMapInfo& out,
                      std::string& error);
    // Reads and parses a file through the file utilities.
    static bool parseFile(const std::string& path, TMXMapInfo& out, std::string& error);
};

}  // namespace engine
