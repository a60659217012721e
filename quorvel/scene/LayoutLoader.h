// Loading a screen's layout file and the registration of the library's node
// types with the engine's layout reader.
#pragma once

#include <string>
#include <vector>

namespace engine {
class NodeLoader;
}

namespace QuorvelLib {

class Scene;

class LayoutLoader {
public:
    // Nested layout files of a screen's layout are looked up under this folder.
    static constexpr const char* kRootPath = "res/";

    // Loads the layout at path (a resource name such as
    // "res/uis/ccbNumberSelector.ccbi") as the content of the screen: its
    // handlers are registered first, its named nodes land in its registry,
    // its timeline player takes the file's timelines, and the root becomes its
    // child with the root's content size. A file that cannot be read adds
    // nothing (getLastError tells why).
    static void loadCCB(Scene* screen, const std::string& path);
    static const std::string& getLastError();

    // Registers the library's node types with the shared node-loader library,
    // in the order of the table of layout class names.
    static void registerExtraNodeLoaders();

    struct Registration {
        const char* className;
        engine::NodeLoader* (*loader)();
    };
    // The rows registerExtraNodeLoaders registers, in order.
    static const std::vector<Registration>& registrations();
};

}  // namespace QuorvelLib
