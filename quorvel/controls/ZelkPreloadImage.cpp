/*
 * Collects image paths from layouts and loads them into the texture cache one at a time. The
 * loader's parseProperty queues a path, and the caller polls isPreloadingFinished, which loads one
 * image per call until the queue is empty. The queue, total and busy flag are static, so layout
 * nodes and the shared instance work on the same state.
 */
#include "quorvel/controls/ZelkPreloadImage.h"

#include <algorithm>

#include "engine/LayoutDocument.h"
#include "engine/LayoutReader.h"
#include "engine/TextureCache.h"
#include "quorvel/base/Create.h"

namespace QuorvelLib {

std::vector<std::string> ZelkPreloadImage::s_preloadImages;
// Counts the paths queued since the last reset and does not drop as images load, so it can serve
// as the total of a progress display.
int32_t ZelkPreloadImage::s_imageMax = 0;
bool ZelkPreloadImage::isInLoading = false;

ZelkPreloadImage* ZelkPreloadImage::sharedZelkPreloadImage() {
    static ZelkPreloadImage* shared = [] {
        auto* p = new ZelkPreloadImage();
        p->init();
        return p;
    }();
    return shared;
}

void ZelkPreloadImage::preloadImage(const std::string& path) {
    // Only paths still waiting are compared; one that has already been loaded is queued and
    // counted again.
    if (std::find(s_preloadImages.begin(), s_preloadImages.end(), path) != s_preloadImages.end())
        return;
    s_preloadImages.push_back(path);
    ++s_imageMax;
}

// With three paths queued, the first three calls each load one and return false, and the fourth
// returns true.
bool ZelkPreloadImage::isPreloadingFinished() {
    if (s_preloadImages.empty()) return true;
    if (!isInLoading) {
        isInLoading = true;
        const std::string path = s_preloadImages.front();
        engine::TextureCache::getInstance()->addImage(path);
        // Checked again because the queue is shared state that may have been emptied during
        // addImage.
        if (!s_preloadImages.empty()) s_preloadImages.erase(s_preloadImages.begin());
        isInLoading = false;
    }
    return false;
}

void ZelkPreloadImage::loadingCallBack(engine::Ref*) {
    if (!s_preloadImages.empty()) s_preloadImages.erase(s_preloadImages.begin());
    isInLoading = false;
}

void ZelkPreloadImage::resetPreloadcount() {
    s_preloadImages.clear();
    isInLoading = false;
    s_imageMax = 0;
}

void ZelkPreloadImage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

ZelkPreloadImageLoader* ZelkPreloadImageLoader::loader() {
    return makeLoader<ZelkPreloadImageLoader>();
}

engine::Node* ZelkPreloadImageLoader::createNode(engine::Node*, engine::LayoutReader*) {
    auto* node = new ZelkPreloadImage();
    return finishCreate(node, node->init());
}

void ZelkPreloadImageLoader::parseProperty(engine::Node* node, engine::Node* parent,
                                           const engine::LayoutProperty& property,
                                           engine::LayoutReader* reader) {
    if (property.kind != engine::PropertyKind::SpriteFrame) {
        engine::SpriteLoader::parseProperty(node, parent, property, reader);
        return;
    }
    // The name comes from a layout file: it must stay below the root folder.
    if (property.sheet.empty() && !property.file.empty() &&
        engine::LayoutParser::isSafeRelativeName(property.file)) {
        const std::string root = reader != nullptr ? reader->getRootPath() : std::string();
        // The two parts are joined without a separator, so a root path must bring its own: "res/"
        // and "a.png" give "res/a.png".
        ZelkPreloadImage::sharedZelkPreloadImage()->preloadImage(root + property.file);
    }
}

}  // namespace QuorvelLib
