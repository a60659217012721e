/*
 * Loads small JSON files of colour texts into a palette and looks the names up, where each load
 * replaces the previous table, even when the file cannot be read.
 */
#include <gtest/gtest.h>

#include "quorvel/util/Palette.h"
#include "support/TempDir.h"

using namespace QuorvelLib;
using testsupport::TempDir;

TEST(Palette, LoadsNamedColours) {
    TempDir dir;
    testsupport::writeText(dir / "a.json",
                           R"({"red":"255,0,0,255","odd":"300,1,2,3","short":"1,2"})");
    testsupport::writeText(dir / "b.json", R"({"blue":"0,0,255,128"})");
    Palette p;
    p.loadFromFile(dir / "a.json");
    EXPECT_EQ(p.getColor4B("red"), engine::Color4B(255, 0, 0, 255));
    // 300 is 0x12C, and its low byte 0x2C is 44.
    EXPECT_EQ(p.getColor4B("odd"), engine::Color4B(44, 1, 2, 3));  // low byte only
    EXPECT_EQ(p.getColor4B("short"), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(p.getColor4B("none"), engine::Color4B(255, 255, 255, 255));
    EXPECT_TRUE(p.getColor3B("red") == engine::Color3B(255, 0, 0));
    p.loadFromFile(dir / "b.json");
    // The second load dropped the first file's names, so red falls back to the opaque white given
    // for an unknown name.
    EXPECT_EQ(p.getColor4B("red"), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(p.getColor4B("blue"), engine::Color4B(0, 0, 255, 128));
    p.loadFromFile(dir / "missing.json");
    EXPECT_EQ(p.getColor4B("blue"), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(Palette::sharedPalette(), Palette::sharedPalette());
}
