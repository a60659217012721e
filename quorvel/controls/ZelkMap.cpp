/*
 * Creates a tile map node for a layout and reads its TMX file. The loader routes the "TileMap"
 * path to setMapFile, which reads only when the name changes.
 */
#include "quorvel/controls/ZelkMap.h"

#include <cstdio>

#include "quorvel/base/Create.h"

namespace QuorvelLib {

ZelkMap* ZelkMap::create() {
    auto* map = new ZelkMap();
    return finishCreate(map, map->init());
}

void ZelkMap::setMapFile(const char* file) {
    const std::string name = file ? file : "";
    if (name == mapFile) return;
    if (!initWithTMXFile(name)) std::fprintf(stderr, "ZelkMap: %s\n", getLastError().c_str());
    // The name is kept even when reading failed, so setting the same name again returns early
    // without a retry, while a different name is read.
    mapFile = name;
}

ZelkMapLoader* ZelkMapLoader::loader() { return makeLoader<ZelkMapLoader>(); }

engine::Node* ZelkMapLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkMap::create();
}

void ZelkMapLoader::onHandlePropTypeFntFile(engine::Node* node, engine::Node* parent,
                                            const std::string& name, const std::string& path,
                                            engine::LayoutReader* reader) {
    if (name == "TileMap") {
        static_cast<ZelkMap*>(node)->setMapFile(path.c_str());
    } else {
        engine::NodeLoader::onHandlePropTypeFntFile(node, parent, name, path, reader);
    }
}

}  // namespace QuorvelLib
