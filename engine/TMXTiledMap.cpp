/*
 * Turns a parsed TMX map into a node tree: initWithTMXFile() parses the file, copies its sizes and
 * properties, and adds a TMXLayer child for each tile layer. A layer keeps its own copy of the
 * layer data and a reference to its tileset's texture, because the parsed map is gone once loading
 * ends. Tile ids are stored with their flip flags, which the lookups here mask out. Drawing
 * records a single entry for a whole layer.
 */
#include "engine/TMXTiledMap.h"

#include "engine/Recorder.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

Size contentSizeOf(TMXOrientation orientation, int width, int height, const Size& tile) {
    if (orientation == TMXOrientation::Isometric) {
        // A 4 x 2 map with 64 x 32 tiles is 3 cells across: 192 x 96 points, against 256 x 64 when
        // orthogonal.
        const float cells = float(width + height) * 0.5f;
        return Size(cells * tile.width, cells * tile.height);
    }
    return Size(float(width) * tile.width, float(height) * tile.height);
}

}  // namespace

// ---- Layer ------------------------------------------------------------------

TMXLayer* TMXLayer::create(const TMXLayerInfo& layer, const TMXTilesetInfo* tileset,
                           const TMXMapInfo& map) {
    auto* node = new TMXLayer();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    node->info_ = layer;
    node->orientation_ = map.orientation;
    node->tileSize_ = map.tileSize;
    node->setName(layer.name);
    node->setVisible(layer.visible);
    node->setOpacity(layer.opacity);
    node->setContentSize(contentSizeOf(map.orientation, layer.width, layer.height, map.tileSize));
    // TMX offsets grow downwards; node positions grow upwards.
    node->setPosition(Vec2(layer.offset.x, -layer.offset.y));
    if (tileset) {
        node->tileset_ = *tileset;
        if (!tileset->imagePath.empty()) {
            // A picture that gives no texture does not stop the layer: it is still created, and
            // draw() then leaves the entry's texture unset.
            node->texture_ = TextureCache::getInstance()->addImage(tileset->imagePath);
            if (node->texture_) node->texture_->retain();
        }
    }
    return node;
}

TMXLayer::~TMXLayer() { releaseAndClear(texture_); }

uint32_t TMXLayer::getTileGIDAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= info_.width || y >= info_.height) return 0;
    // Rows follow one another: in a layer 10 wide, (3, 2) is index 23. The parser has made sure
    // that tiles holds width x height ids.
    return info_.tiles[size_t(y) * size_t(info_.width) + size_t(x)] & ~kFlipFlags;
}

Vec2 TMXLayer::getPositionAt(int x, int y) const {
    if (orientation_ == TMXOrientation::Isometric) {
        return Vec2(tileSize_.width * 0.5f * float(info_.width + x - y - 1),
                    tileSize_.height * 0.5f * float(info_.width + info_.height - x - y - 2));
    }
    // Row 0 is the top row but y grows upwards: in a layer 3 high with 32-point tiles, row 0 lies
    // at y = 64 and row 2 at 0.
    return Vec2(float(x) * tileSize_.width, float(info_.height - y - 1) * tileSize_.height);
}

std::size_t TMXLayer::getNonEmptyTileCount() const {
    std::size_t n = 0;
    for (uint32_t gid : info_.tiles) n += (gid & ~kFlipFlags) != 0;
    return n;
}

void TMXLayer::draw(Recorder& recorder, const AffineTransform& nodeToWorld) {
    if (getNonEmptyTileCount() == 0) return;
    const Size& size = getContentSize();
    RecordEntry& e =
        recorder.recordDraw(*this, nodeToWorld, "TMXLayer", Rect(0, 0, size.width, size.height));
    if (texture_) e.texture = texture_->getKey();
}

// ---- Map --------------------------------------------------------------------

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
    auto* map = new TMXTiledMap();
    if (!map->init() || !map->initWithTMXFile(file)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithTMXFile(const std::string& file) {
    // Cleared before parsing, so a second load starts afresh and a failed one leaves no old
    // layers, sizes or properties behind.
    removeAllChildrenWithCleanup(true);
    properties_.clear();
    mapSize_ = Size();
    tileSize_ = Size();
    setContentSize(Size());
    lastError_.clear();

    TMXMapInfo info;
    if (!TMXMapInfo::parseFile(file, info, lastError_)) return false;
    mapSize_ = Size(float(info.width), float(info.height));
    tileSize_ = info.tileSize;
    orientation_ = info.orientation;
    properties_ = info.properties;
    setContentSize(contentSizeOf(info.orientation, info.width, info.height, info.tileSize));

    int z = 0;
    for (const TMXLayerInfo& layerInfo : info.layers) {
        // The layer draws from the tileset of its first tile, the one with
        // the highest first id not above it.
        uint32_t first = 0;
        for (uint32_t gid : layerInfo.tiles)
            if ((gid & ~TMXLayer::kFlipFlags) != 0) {
                first = gid & ~TMXLayer::kFlipFlags;
                break;
            }
        const TMXTilesetInfo* tileset = nullptr;
        // With first ids 1 and 101, tile 100 picks the first tileset and tile 150 the second. A
        // layer without tiles keeps first at 0 and gets no tileset.
        for (const TMXTilesetInfo& t : info.tilesets)
            if (first != 0 && t.firstGid <= first && (!tileset || t.firstGid > tileset->firstGid))
                tileset = &t;
        TMXLayer* layer = TMXLayer::create(layerInfo, tileset, info);
        if (!layer) continue;
        addChild(layer, z++);
    }
    return true;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
    // Built anew on each call; children of other types are skipped, and the pointers carry no
    // reference of their own.
    std::vector<TMXLayer*> layers;
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) layers.push_back(layer);
    return layers;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    // With duplicate names the first child wins.
    for (TMXLayer* layer : getLayers())
        if (layer->getLayerName() == name) return layer;
    return nullptr;
}

}  // namespace engine
