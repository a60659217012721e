// A queue of picture files loaded into the engine's texture cache one per
// frame while a loading screen shows the progress. Layout files queue a
// picture simply by holding a preloader node whose picture property names
// the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/LayoutInterfaces.h"
#include "engine/NodeLoaders.h"
#include "engine/Sprite.h"

namespace QuorvelLib {

class ZelkPreloadImage : public engine::Sprite, public engine::LayoutNodeLoadedListener {
public:
    // The one queue's owner, made on first use and never drawn.
    static ZelkPreloadImage* sharedZelkPreloadImage();

    // A path already waiting is not queued again.
    void preloadImage(const std::string& path);

    // Paths queued since the last reset.
    static int32_t getPreloadImageCount() { return s_imageMax; }
    // Paths still waiting; the loaded share is (count - waiting) / count.
    static int32_t getCurrentLoadingIndex() { return static_cast<int32_t>(s_preloadImages.size()); }
    // True when nothing waits; otherwise loads the first waiting path (unless
    // a load is running) and answers false. Screens call it once a frame.
    static bool isPreloadingFinished();
    // Completion of a load: the first waiting path is done.
    static void loadingCallBack(engine::Ref* object);
    static void resetPreloadcount();

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    static std::vector<std::string> s_preloadImages;
    static int32_t s_imageMax;
    static bool isInLoading;

protected:
    ZelkPreloadImage() = default;
    friend class ZelkPreloadImageLoader;
};

// "ZelkPreloadImage": every picture property (a file, not a sheet frame)
// queues the reader's root folder followed by the file name; the node
// itself gets no frame. Other properties are the sprite's.
class ZelkPreloadImageLoader : public engine::SpriteLoader {
public:
    static ZelkPreloadImageLoader* loader();

    void parseProperty(engine::Node* node, engine::Node* parent,
                       const engine::LayoutProperty& property,
                       engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}  // namespace QuorvelLib
