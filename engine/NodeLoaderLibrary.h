// Node loaders by layout class name. The shared library starts with the
// engine's own loaders ("Node", "Layer", "LayerColor", "Sprite", "LabelTTF",
// "LabelBMFont", "LayoutFile", "Control", "ControlButton", "MenuItem",
// "MenuItemImage"); the application adds its node types once at
// start-up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class NodeLoader;

class NodeLoaderLibrary : public Ref {
public:
    // The shared library, made on first use with the engine's loaders.
    static NodeLoaderLibrary* getInstance();
    // A new autoreleased library holding the engine's loaders.
    static NodeLoaderLibrary* newDefaultLibrary();
    // A new autoreleased, empty library.
    static NodeLoaderLibrary* create();
    ~NodeLoaderLibrary() override;

    void registerDefaultNodeLoaders();
    // Holds one reference. A class name registered again gets the new loader
    // and keeps its place in the registration order.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    // Null when the class name is not registered.
    NodeLoader* getNodeLoader(const std::string& className) const;
    // The class names in registration order.
    const std::vector<std::string>& getClassNames() const { return order_; }
    void purge();

private:
    NodeLoaderLibrary() = default;

    std::map<std::string, NodeLoader*> loaders_;
    std::vector<std::string> order_;
};

}  // namespace engine
