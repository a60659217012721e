// A card or an effect shows its pictures by name each time it is built: once
// a name was used, showing it again allocates nothing, whether its picture
// is loaded, shipped only in its bin form, or missing (a missing name is
// still looked for at every use, in room kept from the first).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/AllocationCounter.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

namespace {

using testsupport::AllocationCounter;

// The director and the file utilities are shared instances, so both are reset before and after
// each test; otherwise the temporary root and its search paths would carry over into the next one.
class PictureByNameAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        files = engine::FileUtils::getInstance();
        files->reset();
        files->setDefaultResourceRootPath(root.path());
        // The names in the table leave out res/images, which this search path supplies.
        files->setSearchPaths({"update", "res/images"});
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        files->reset();
    }

    testsupport::TempDir root;
    engine::FileUtils* files = nullptr;
};

TEST_F(PictureByNameAllocationTest, ShowingAPictureByANameUsedBeforeAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::installed());
    const auto png =
        testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 8, 7, 255));
    // Four grey levels, one for each pixel of the 2 by 2 mask; the colour picture has three
    // channels, as a JPEG carries no alpha.
    const auto mask = testsupport::encodePng(2, 2, 1, std::vector<unsigned char>{0, 85, 170, 255});
    const auto colour =
        testsupport::encodeJpeg(2, 2, testsupport::solidPixels(2, 2, 3, 200, 10, 10));
    root.write("res/images/cards/portraits/a-long-portrait-name-0001.png", png);
    root.write("res/images/cards/portraits/a-long-portrait-name-0002.jpgbin",
               testsupport::maskedPictureContainer(mask, colour));
    const std::string absolute = root.write("elsewhere/an-absolute-picture-path.png", png);
    // The portrait names run to 45 characters, so a temporary std::string of one would typically
    // need the heap and be counted. The second row asks for .jpg while only a .jpgbin file was
    // written.
    const struct {
        const char* what;
        std::string name;
        bool shown;
    } rows[] = {
        {"a plain picture", "cards/portraits/a-long-portrait-name-0001.png", true},
        {"a bin-only picture", "cards/portraits/a-long-portrait-name-0002.jpg", true},
        {"an absolute path", absolute, true},
        {"a missing picture", "cards/portraits/a-long-portrait-name-9999.png", false},
    };
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // One sprite serves every row and is made before any counting starts, so its own creation is
    // not measured.
    engine::Sprite* sprite = engine::Sprite::create();
    ASSERT_NE(sprite, nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        unsigned long allocations = 0;
        // Use 0 goes uncounted because it may load the picture and make lasting room for the name;
        // uses 1 and 2 are counted and summed.
        for (int use = 0; use < 3; ++use) {
            if (use > 0) AllocationCounter::start();
            engine::Texture2D* texture = cache->addImage(r.name);
            if (texture) {
                sprite->setTexture(texture);
                sprite->setTextureRect(engine::Rect(0, 0, texture->getContentSize().width,
                                                    texture->getContentSize().height));
            }
            // Counting ends before the expectation and starts again on the next use, so only the
            // lookup and the sprite's update are measured, not the test framework's work.
            if (use > 0) allocations += AllocationCounter::stop();
            EXPECT_EQ(texture != nullptr, r.shown);
        }
        EXPECT_EQ(allocations, 0u);
    }
}

}  // namespace
