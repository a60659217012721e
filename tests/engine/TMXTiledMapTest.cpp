/*
 * Feeds small hand-written TMX maps to the tile map reader and checks what comes out, for good
 * input and for bad. mapText builds a 3 x 2 map around a given data element, load writes it under
 * res/maps and creates a TMXTiledMap from it, and expectTestLayer compares the tiles with one
 * fixed grid. littleEndian, deflateWith and base64 are chained in that order to make the packed
 * forms of kTiles. Tests that need the reason for a refusal call TMXMapInfo::parse directly, which
 * takes the text and the map's folder and fills an error string.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/TMXMapInfo.h"
#include "engine/TMXTiledMap.h"
#include "engine/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

using namespace engine;

namespace {

// The six tile ids of the 3 x 2 test layer, row by row from the top.
const std::vector<uint32_t> kTiles = {1, 2, 0, 3, 0x80000004u, 1};

// Four bytes a tile, lowest first on any machine, because the shifts work on values and not on
// memory. 0x80000004 becomes 04 00 00 80, and kTiles makes 24 bytes.
std::string littleEndian(const std::vector<uint32_t>& tiles) {
    std::string bytes;
    for (uint32_t t : tiles)
        for (int i = 0; i < 4; ++i) bytes += char((t >> (8 * i)) & 0xFF);
    return bytes;
}

// Takes three bytes as one 24-bit number and emits its four 6-bit groups from the top. 24 bytes
// give 32 characters without padding; 20 bytes leave two over after six full groups, so 28
// characters ending in one =. Empty input gives an empty string.
std::string base64(const std::string& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() is unsigned: size() - 2 would wrap to a huge number
    // for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n =
            (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += alphabet[(n >> (6 * k)) & 63];
    }
    if (i + 1 == bytes.size()) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// windowBits 15 gives zlib framing, 31 gzip.
std::string deflateWith(const std::string& bytes, int windowBits) {
    z_stream z;
    // deflateInit2 reads the allocator fields, and null there selects zlib's own allocator, so the
    // struct must be cleared first.
    std::memset(&z, 0, sizeof z);
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked after the init because it depends on the settings chosen there. With that
    // much room one deflate call with Z_FINISH can end the stream, so no output loop is needed.
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // avail_out now holds the unused room; left in, it would go into the base64 text as trailing
    // zeros.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// layerData is the whole data element, so a test can swap one piece and keep the rest. The text
// ends at </map> with no newline after it, which TruncatedMapsNeverCrash relies on: every shorter
// piece lacks part of the root's end tag.
std::string mapText(const std::string& layerData, const std::string& extraAttrs = "",
                    const std::string& tileset =
                        R"(<tileset firstgid="1" name="ground" tilewidth="16" tileheight="16">
    <image source="tiles.png" width="32" height="32"/></tileset>)") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- made by hand -->
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16" )" +
           extraAttrs + R"(>
  <properties><property name="music" value="park.mp3"/></properties>
  )" + tileset +
           R"(
  <layer name="base" width="3" height="2" opacity="0.5">
    <properties><property name="solid" value="1"/></properties>
    )" + layerData +
           R"(
  </layer>
  <objectgroup name="spawns"><object x="1" y="2"/></objectgroup>
</map>)";
}

class TMXTiledMapTest : public testsupport::EngineFixture {
protected:
    // The tileset picture is 32 x 32, which at 16 x 16 a tile holds four tiles, so ids 1 to 4 of
    // the test layer all have a place in it.
    void SetUp() override {
        EngineFixture::SetUp();
        resources.write(
            "res/maps/tiles.png",
            testsupport::encodePng(32, 32, 4, testsupport::solidPixels(32, 32, 4, 1, 2, 3, 255)));
    }
    TMXTiledMap* load(const std::string& text, const std::string& name = "res/maps/test.tmx") {
        resources.write(name, text);
        return TMXTiledMap::create(name);
    }
    // Returns void because ASSERT_NE leaves by a plain return. The grid is indexed row first while
    // getTileGIDAt takes x first, and it holds 4 where kTiles has 0x80000004: the top bit must be
    // stripped from the id.
    static void expectTestLayer(TMXTiledMap* map) {
        ASSERT_NE(map, nullptr);
        TMXLayer* layer = map->getLayer("base");
        ASSERT_NE(layer, nullptr);
        const uint32_t expected[2][3] = {{1, 2, 0}, {3, 4, 1}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(expected[y][x], layer->getTileGIDAt(x, y)) << x << "," << y;
    }
};

TEST_F(TMXTiledMapTest, CsvMapBuildsItsLayerWithTilesetAndProperties) {
    TMXTiledMap* map = load(mapText(R"(<data encoding="csv">
      1,2,0,
      3,2147483652,1</data>)"));
    expectTestLayer(map);
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    EXPECT_EQ(map->getContentSize(), Size(48, 32));
    EXPECT_EQ(map->getProperties().at("music"), "park.mp3");
    TMXLayer* layer = map->getLayer("base");
    EXPECT_EQ(layer->getProperties().at("solid"), "1");
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(layer->getOpacity(), 127);
    EXPECT_EQ(layer->getContentSize(), Size(48, 32));
    // Positions count y from the bottom while rows count from the top: row 0 lies at 32 - 16 = 16
    // and row 1 at 0. Column 2 starts at 2 * 16 = 32.
    EXPECT_EQ(layer->getPositionAt(0, 0), Vec2(0, 16));
    EXPECT_EQ(layer->getPositionAt(2, 1), Vec2(32, 0));
    EXPECT_EQ(layer->getTileGIDAt(5, 0), 0u);
    EXPECT_EQ(layer->getTileGIDAt(-1, 0), 0u);
    ASSERT_NE(layer->getTexture(), nullptr);
    EXPECT_EQ(layer->getTileSet().name, "ground");
    EXPECT_EQ(layer->getTileSet().imagePath, "res/maps/tiles.png");
    EXPECT_EQ(map->getLayers().size(), 1u);
    EXPECT_EQ(map->getLayer("none"), nullptr);
}

TEST_F(TMXTiledMapTest, EveryEncodingGivesTheSameTiles) {
    const std::string raw = littleEndian(kTiles);
    std::string xmlTiles;
    for (uint32_t t : kTiles) xmlTiles += "<tile gid=\"" + std::to_string(t) + "\"/>";
    // The plain base64 text stands between line breaks and blanks, so the reader has to skip white
    // space there.
    const std::vector<std::string> datas = {
        "<data encoding=\"base64\">\n  " + base64(raw) + "\n</data>",
        "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflateWith(raw, 15)) +
            "</data>",
        "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflateWith(raw, 31)) +
            "</data>",
        "<data>" + xmlTiles + "</data>",
    };
    for (const auto& data : datas) {
        SCOPED_TRACE(data);
        expectTestLayer(load(mapText(data)));
    }
}

TEST_F(TMXTiledMapTest, IsometricMapsAndTilesetFiles) {
    // The path ../tiles.png leads from sets back to res/maps/tiles.png, which does exist, so an
    // absent picture can't explain the null below.
    resources.write("res/maps/sets/ground.tsx", R"(<?xml version="1.0"?>
      <tileset name="shared" tilewidth="16" tileheight="8"><image source="../tiles.png" width="32" height="32"/></tileset>)");
    // A tileset file may not reach outside its folder either.
    EXPECT_EQ(load(mapText("<data encoding=\"csv\">1,2,0,3,4,1</data>", "",
                           R"(<tileset firstgid="1" source="sets/ground.tsx"/>)")),
              nullptr);
    resources.write("res/maps/ground.tsx", R"(<tileset name="shared" tilewidth="16" tileheight="8">
        <image source="tiles.png" width="32" height="32"/></tileset>)");
    std::string text = mapText("<data encoding=\"csv\">1,2,0,3,4,1</data>", "",
                               R"(<tileset firstgid="1" source="ground.tsx"/>)");
    text.replace(text.find("orthogonal"), 10, "isometric");
    TMXTiledMap* map = load(text);
    expectTestLayer(map);
    EXPECT_EQ(map->getMapOrientation(), TMXOrientation::Isometric);
    // Each side is (3 + 2) * 16 / 2 = 40. The height uses the map's tile height of 16; the
    // tileset's 8 would give 20.
    EXPECT_EQ(map->getContentSize(), Size(40, 40));
    EXPECT_EQ(map->getLayer("base")->getTileSet().name, "shared");
}

TEST_F(TMXTiledMapTest, BrokenMapsAreRefusedWithAReason) {
    const std::string raw = littleEndian(kTiles);
    std::string deep = "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">";
    for (int i = 0; i < 100; ++i) deep += "<a>";
    // The huge layer asks for 100000 * 100000 tiles, more than 32 bits can count. The inflating
    // case packs 1 MiB where 24 bytes are due. The 2048 x 2048 cases pass the size limit and fail
    // by their data: three csv tiles, or 64 bytes that make 16 tiles instead of 4194304. In the
    // two roots case neither map has a width, yet the second root is what must be reported.
    struct Case {
        const char* label;
        std::string text;
        // A piece of the error text that must appear, so a case refused for some other reason than
        // its own doesn't pass.
        const char* mention;
    } cases[] = {
        {"not xml", "just text", "XML"},
        {"other root", "<tileset/>", "<map>"},
        {"unclosed", mapText("<data encoding=\"csv\">1,2,0,3,4,1</data>").substr(0, 200), "XML"},
        {"too few tiles", mapText("<data encoding=\"csv\">1,2,0</data>"), "3 tiles, not 6"},
        {"too many tiles", mapText("<data encoding=\"csv\">1,2,0,3,4,1,1</data>"), "too many"},
        {"negative tile", mapText("<data encoding=\"csv\">1,2,0,3,-4,1</data>"), "csv"},
        {"bad base64", mapText("<data encoding=\"base64\">@@@@</data>"), "base64"},
        {"short base64",
         mapText("<data encoding=\"base64\">" + base64(raw.substr(0, 20)) + "</data>"),
         "wrong size"},
        {"inflates too far",
         mapText("<data encoding=\"base64\" compression=\"zlib\">" +
                 base64(deflateWith(std::string(1 << 20, 'x'), 15)) + "</data>"),
         "inflate"},
        {"unknown encoding", mapText("<data encoding=\"hex\">00</data>"), "encoding"},
        {"escaping image",
         mapText(
             "<data encoding=\"csv\">1,2,0,3,4,1</data>", "",
             R"(<tileset firstgid="1" tilewidth="16" tileheight="16"><image source="../../x.png"/></tileset>)"),
         "inside the map's folder"},
        {"absolute image",
         mapText(
             "<data encoding=\"csv\">1,2,0,3,4,1</data>", "",
             R"(<tileset firstgid="1" tilewidth="16" tileheight="16"><image source="/etc/x.png"/></tileset>)"),
         "inside the map's folder"},
        {"huge layer",
         R"(<map width="100000" height="100000" tilewidth="8" tileheight="8"><layer name="a"><data encoding="csv">1</data></layer></map>)",
         "too large"},
        {"bad number", R"(<map width="x" height="2" tilewidth="8" tileheight="8"/>)", "width"},
        {"zero tile size", R"(<map width="1" height="1" tilewidth="0" tileheight="8"/>)",
         "tilewidth"},
        {"hexagonal",
         R"(<map orientation="hexagonal" width="1" height="1" tilewidth="8" tileheight="8"/>)",
         "orientation"},
        {"mismatched end tag", R"(<map width="1" height="1"><layer></map>)", "XML"},
        {"text beside the root", R"(<map width="1" height="1" tilewidth="1" tileheight="1"/>x)",
         "beside the root"},
        {"two roots", "<map/><map/>", "more than one root"},
        {"deep nesting left open", deep, "XML"},
        // Declared sizes the data cannot fill; the tiles are never reserved.
        {"2048x2048 layer of three csv tiles",
         R"(<map width="2048" height="2048" tilewidth="8" tileheight="8"><layer name="a"><data encoding="csv">1,2,3</data></layer></map>)",
         "3 tiles, not 4194304"},
        {"2048x2048 layer of a short zlib stream",
         R"(<map width="2048" height="2048" tilewidth="8" tileheight="8"><layer name="a"><data encoding="base64" compression="zlib">)" +
             base64(deflateWith(std::string(64, '\0'), 15)) + "</data></layer></map>",
         "wrong size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TMXMapInfo info;
        std::string error;
        EXPECT_FALSE(TMXMapInfo::parse(c.text, "res/maps/", info, error));
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
    EXPECT_EQ(TMXTiledMap::create("res/maps/missing.tmx"), nullptr);
}

TEST_F(TMXTiledMapTest, EntitiesDecodeAndDeepUnknownElementsAreSkipped) {
    // This nesting is closed properly, so it must be skipped and not refused. A reader that calls
    // itself once for each of the 100000 levels could run out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    const std::string text =
        R"(<map width="1" height="1" tilewidth="8" tileheight="8"><properties>
        <property name="title" value="Park &amp; &#x52;ide"/>
        <property name="note"><![CDATA[a <b>]]> &lt;c&gt;</property></properties>)" +
        deep + R"(<layer name="a"><data encoding="csv">7</data></layer></map>)";
    TMXMapInfo info;
    std::string error;
    ASSERT_TRUE(TMXMapInfo::parse(text, "res/maps/", info, error)) << error;
    EXPECT_EQ(info.properties.at("title"), "Park & Ride");
    // This property has no value attribute, so its value comes from the element's text. Inside
    // CDATA <b> stays as it is, outside it the entities are decoded, and the two runs are joined.
    EXPECT_EQ(info.properties.at("note"), "a <b> <c>");
    ASSERT_EQ(info.layers.size(), 1u);
    EXPECT_EQ(info.layers[0].tiles, std::vector<uint32_t>{7});
}

TEST_F(TMXTiledMapTest, ALargeLayerThatItsDataFillsIsRead) {
    // 2048 * 2048 tiles of four bytes are 16 MiB, all that the layer declares. It is the
    // counterpart to the short zlib stream among the broken maps: the size alone is no ground for
    // refusal.
    const std::string tiles(size_t(2048) * 2048 * 4, '\0');
    const std::string text =
        R"(<map width="2048" height="2048" tilewidth="8" tileheight="8"><layer name="a"><data encoding="base64" compression="gzip">)" +
        base64(deflateWith(tiles, 31)) + "</data></layer></map>";
    TMXMapInfo info;
    std::string error;
    ASSERT_TRUE(TMXMapInfo::parse(text, "res/maps/", info, error)) << error;
    ASSERT_EQ(info.layers.size(), 1u);
    EXPECT_EQ(info.layers[0].tiles.size(), size_t(2048) * 2048);
}

TEST_F(TMXTiledMapTest, TruncatedMapsNeverCrash) {
    const std::string text = mapText("<data encoding=\"base64\" compression=\"zlib\">" +
                                     base64(deflateWith(littleEndian(kTiles), 15)) + "</data>");
    int parsed = 0;
    // Runs from the empty text up to and including the whole one, so cuts fall inside tags,
    // attribute values and the base64 run.
    for (size_t n = 0; n <= text.size(); ++n) {
        TMXMapInfo info;
        std::string error;
        parsed += TMXMapInfo::parse(text.substr(0, n), "res/maps/", info, error);
    }
    EXPECT_EQ(parsed, 1);
}

TEST_F(TMXTiledMapTest, ReadingAgainReplacesTheLayers) {
    TMXTiledMap* map = load(mapText("<data encoding=\"csv\">1,2,0,3,4,1</data>"));
    ASSERT_NE(map, nullptr);
    // No tileset and a single tile of 0, so the new layer has no texture to draw with.
    resources.write("res/maps/other.tmx", R"(<map width="1" height="1" tilewidth="8" tileheight="8">
        <layer name="top"><data encoding="csv">0</data></layer></map>)");
    EXPECT_TRUE(map->initWithTMXFile("res/maps/other.tmx"));
    EXPECT_EQ(map->getLayer("base"), nullptr);
    ASSERT_NE(map->getLayer("top"), nullptr);
    EXPECT_EQ(map->getLayer("top")->getTexture(), nullptr);
    EXPECT_EQ(map->getContentSize(), Size(8, 8));
    // A failed read doesn't bring the former map back: layers and size end up empty.
    EXPECT_FALSE(map->initWithTMXFile("res/maps/missing.tmx"));
    EXPECT_TRUE(map->getLayers().empty());
    EXPECT_EQ(map->getContentSize(), Size(0, 0));
}

}  // namespace
