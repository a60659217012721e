/*
 * Writes tiny tile maps as test resources and checks how a map control reads them, first through a
 * layout property and then through setMapFile. The control compares names, not file contents, and
 * a new name replaces the old layers even when its file cannot be read.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/LayoutReader.h"
#include "quorvel/controls/ZelkMap.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/EngineFixture.h"

namespace {

// Maps differ only in the layer name, so getLayer reveals which file was read. Two tiles of 10 by
// one of 10 give the 20 x 10 size.
std::string oneLayerMap(const char* layer) {
    return std::string(
               R"(<map width="2" height="1" tilewidth="10" tileheight="10"><layer name=")") +
           layer + R"("><data encoding="csv">0,0</data></layer></map>)";
}

class ZelkMapTest : public testsupport::EngineFixture {};

TEST_F(ZelkMapTest, LayoutPropertyReadsTheMapOnlyWhenTheNameChanges) {
    resources.write("res/maps/park.tmx", oneLayerMap("grass"));
    resources.write("res/maps/city.tmx", oneLayerMap("road"));
    resources.write("res/uis/map.ccbi", R"({"root": {"class": "ZelkMap", "properties": [
      {"name": "TileMap", "type": "fntFile", "value": "maps/park.tmx"}]}})");
    // The reader below is created without a library, so the loader for ZelkMap has to be
    // registered first.
    QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
    engine::LayoutReader* reader = engine::LayoutReader::create();
    reader->setRootPath("res/");
    auto* map =
        dynamic_cast<QuorvelLib::ZelkMap*>(reader->readNodeGraphFromFile("res/uis/map.ccbi"));
    ASSERT_NE(nullptr, map) << reader->getLastError();
    // The stored name includes the root path, which is why the full path counts as the same name
    // below.
    EXPECT_EQ("res/maps/park.tmx", map->getMapFile());
    EXPECT_NE(nullptr, map->getLayer("grass"));
    EXPECT_EQ(engine::Size(20, 10), map->getContentSize());

    // The same name again reads nothing, even when the file changed.
    resources.write("res/maps/park.tmx", oneLayerMap("sand"));
    map->setMapFile("res/maps/park.tmx");
    EXPECT_NE(nullptr, map->getLayer("grass"));
    map->setMapFile("res/maps/city.tmx");
    EXPECT_EQ(nullptr, map->getLayer("grass"));
    EXPECT_NE(nullptr, map->getLayer("road"));
    EXPECT_EQ("res/maps/city.tmx", map->getMapFile());

    // A file that cannot be read leaves an empty map under the new name.
    map->setMapFile("res/maps/missing.tmx");
    EXPECT_TRUE(map->getLayers().empty());
    EXPECT_EQ("res/maps/missing.tmx", map->getMapFile());
}

}  // namespace
