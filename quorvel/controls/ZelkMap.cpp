#include "quorvel/controls/ZelkMap.h"

#include <cstdio>

namespace QuorvelLib {

ZelkMap* ZelkMap::create() {
    ZelkMap* map = new ZelkMap();
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

void ZelkMap::setMapFile(const char* file) {
    const std::string name = file ? file : "";
    if (name == mapFile) return;
    if (!initWithTMXFile(name)) std::fprintf(stderr, "ZelkMap: %s\n", getLastError().c_str());
    mapFile = name;
}

ZelkMapLoader* ZelkMapLoader::loader() {
    ZelkMapLoader* l = new ZelkMapLoader();
    l->autorelease();
    return l;
}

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
