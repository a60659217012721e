// The layout reader through the library's loader table, as a screen loads
// its layout: the library's node types registered, the screen as member
// assigner and selector resolver, the file read from the resource folder,
// then a few frames so that the timelines (an autoplay one among them) run.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <png.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"
#include "fuzz/FuzzSupport.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/scene/Scene.h"

namespace {

// A picture the seed layouts name, so that sprite frames really load.
void writePicture(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 4;
    image.format = PNG_FORMAT_RGBA;
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0x80);
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(fuzz::scratchFolder());
    files->setWritablePath(fuzz::scratchFolder() + "writable/");
    std::error_code ignored;
    std::filesystem::create_directories(fuzz::scratchFolder() + "res/uis/img", ignored);
    writePicture(fuzz::scratchFolder() + "res/uis/img/p.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratchFolder() + "res/uis/fuzz.ccbi", data, size);
    engine::Director* director = engine::Director::getInstance();
    {
        // A node costs a few hundred bytes however little text it takes.
        fuzz::MemoryWatch watch("layout reader",
                                1024 * static_cast<uint64_t>(size) + 4 * 1024 * 1024);
        engine::AutoreleasePool pool;
        QuorvelLib::Scene* screen = QuorvelLib::Scene::create();
        screen->retain();
        QuorvelLib::LayoutLoader::loadCCB(screen, "res/uis/fuzz.ccbi");
        director->runWithScene(screen);
        for (int i = 0; i < 4; ++i) director->mainLoop(0.25f);
        screen->release();
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    director->reset();
    return 0;
}
