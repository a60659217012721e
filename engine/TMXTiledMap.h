// A tile map read from a TMX file: one child layer node per tile layer, in
// file order, each drawing its tiles from the tileset its first tile uses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/TMXMapInfo.h"

namespace engine {

class Texture2D;

class TMXLayer : public Node {
public:
    static TMXLayer* create(const TMXLayerInfo& layer, const TMXTilesetInfo* tileset,
                            const TMXMapInfo& map);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return info_.name; }
    Size getLayerSize() const { return Size(float(info_.width), float(info_.height)); }
    const Size& getMapTileSize() const { return tileSize_; }
    // The tile id at a cell (x to the right, y down from the top row), flip
    // flags removed; 0 for an empty cell or one outside the layer.
    uint32_t getTileGIDAt(int x, int y) const;
    // The lower left corner of a cell in the layer's space.
    Vec2 getPositionAt(int x, int y) const;
    const TMXTilesetInfo& getTileSet() const { return tileset_; }
    Texture2D* getTexture() const { return texture_; }
    const std::map<std::string, std::string>& getProperties() const { return info_.properties; }
    std::size_t getNonEmptyTileCount() const;

    void draw(Recorder& recorder, const AffineTransform& nodeToWorld) override;

    static constexpr uint32_t kFlipFlags = 0xE0000000u;

protected:
    TMXLayer() = default;

private:
    TMXLayerInfo info_;
    TMXTilesetInfo tileset_;
    TMXOrientation orientation_ = TMXOrientation::Orthogonal;
    Size tileSize_;
    Texture2D* texture_ = nullptr;
};

class TMXTiledMap : public Node {
public:
    // Null when the file cannot be read or is not a valid map.
    static TMXTiledMap* create(const std::string& file);
    // Replaces what the map showed; false (and an empty map) on error.
    bool initWithTMXFile(const std::string& file);

    const Size& getMapSize() const { return mapSize_; }
    const Size& getTileSize() const { return tileSize_; }
    TMXOrientation getMapOrientation() const { return orientation_; }
    // Null when no layer has that name.
    TMXLayer* getLayer(const std::string& name) const;
    // The layer children, in drawing order.
    std::vector<TMXLayer*> getLayers() const;
    const std::map<std::string, std::string>& getProperties() const { return properties_; }
    const std::string& getLastError() const { return lastError_; }

protected:
    TMXTiledMap() = default;

private:
    Size mapSize_;
    Size tileSize_;
    TMXOrientation orientation_ = TMXOrientation::Orthogonal;
    std::map<std::string, std::string> properties_;
    std::string lastError_;
};

}  // namespace engine
