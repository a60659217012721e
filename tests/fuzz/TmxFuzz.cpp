// The TMX reader: map text with its tilesets and layers (XML tiles, csv,
// base64 with zlib or gzip), then the tiled map built from it as a map file
// is opened.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TMXMapInfo.h"
#include "engine/TMXTiledMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(fuzz::scratchFolder());
    std::error_code ignored;
    std::filesystem::create_directories(fuzz::scratchFolder() + "maps", ignored);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::TMXMapInfo info;
    std::string error;
    {
        // An element costs a few hundred bytes however little text it takes;
        // tiles are taken only as the data holds them.
        fuzz::MemoryWatch watch("TMX reader", 512 * static_cast<uint64_t>(size) + 1024 * 1024);
        if (!engine::TMXMapInfo::parse(text, fuzz::scratchFolder() + "maps/", info, error))
            return 0;
    }
    fuzz::writeFile(fuzz::scratchFolder() + "maps/fuzz.tmx", data, size);
    {
        engine::AutoreleasePool pool;
        (void)engine::TMXTiledMap::create("maps/fuzz.tmx");
    }
    engine::Director::getInstance()->reset();
    return 0;
}
