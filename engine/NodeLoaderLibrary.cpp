/*
 * Maps layout class names to the loaders that build their nodes, and keeps a separate list of the
 * names in registration order. The map owns one reference per loader, taken on registration and
 * given back on replacement, removal or purge. Map and list change together, so each registered
 * name stands once in both.
 */
#include "engine/NodeLoaderLibrary.h"

#include <algorithm>

#include "engine/ControlLoaders.h"
#include "engine/NodeLoader.h"
#include "engine/NodeLoaders.h"
#include "engine/Scale9SpriteLoader.h"

namespace engine {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // Filled inside the initialiser, so no caller sees the library before its loaders are in. It
    // is not autoreleased: the first reference is kept for the life of the process.
    static NodeLoaderLibrary* shared = [] {
        auto* l = new NodeLoaderLibrary();
        l->registerDefaultNodeLoaders();
        return l;
    }();
    return shared;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultLibrary() {
    NodeLoaderLibrary* l = create();
    l->registerDefaultNodeLoaders();
    return l;
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* l = new NodeLoaderLibrary();
    l->autorelease();
    return l;
}

NodeLoaderLibrary::~NodeLoaderLibrary() { purge(); }

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", NodeLoader::loader());
    registerNodeLoader("Layer", LayerLoader::loader());
    registerNodeLoader("LayerColor", LayerColorLoader::loader());
    registerNodeLoader("Sprite", SpriteLoader::loader());
    registerNodeLoader("LabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("LabelBMFont", LabelBMFontLoader::loader());
    registerNodeLoader("LayoutFile", LayoutFileLoader::loader());
    registerNodeLoader("Control", ControlLoader::loader());
    registerNodeLoader("ControlButton", ControlButtonLoader::loader());
    registerNodeLoader("MenuItem", MenuItemLoader::loader());
    registerNodeLoader("MenuItemImage", MenuItemImageLoader::loader());
    registerNodeLoader("Scale9Sprite", Scale9SpriteLoader::loader());
    registerNodeLoader("ParticleSystem", ParticleSystemLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (!loader) return;
    // Retained before the old loader is released, so registering the same loader again under its
    // name cannot destroy it in between.
    loader->retain();
    auto it = loaders_.find(className);
    if (it != loaders_.end()) {
        it->second->release();
        it->second = loader;
        return;
    }
    loaders_[className] = loader;
    order_.push_back(className);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto it = loaders_.find(className);
    if (it == loaders_.end()) return;
    it->second->release();
    loaders_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), className), order_.end());
}

// The pointer is borrowed: a caller that keeps it past a replacement, removal or purge must retain
// it.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second;
}

void NodeLoaderLibrary::purge() {
    for (auto& entry : loaders_) entry.second->release();
    loaders_.clear();
    order_.clear();
}

}  // namespace engine
