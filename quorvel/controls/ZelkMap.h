#pragma once
// A tile map placed in a layout; its TMX file comes from the "TileMap"
// property.
#include <string>

#include "engine/NodeLoader.h"
#include "engine/TMXTiledMap.h"

namespace QuorvelLib {

class ZelkMap : public engine::TMXTiledMap {
public:
    static ZelkMap* create();

    virtual const std::string& getMapFile() const { return mapFile; }
    // Reads the map when the name differs from the one read last.
    void setMapFile(const char* file);

protected:
    ZelkMap() = default;

private:
    std::string mapFile;
};

// "ZelkMap": "TileMap" (font file kind) names the TMX file.
class ZelkMapLoader : public engine::NodeLoader {
public:
    ZelkMapLoader() = default;
    static ZelkMapLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    void onHandlePropTypeFntFile(engine::Node* node, engine::Node* parent, const std::string& name,
                                 const std::string& path, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
