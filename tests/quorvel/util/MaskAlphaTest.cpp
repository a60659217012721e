/*
 * Tests how a mask image supplies the alpha of another image, and how a picture container with
 * false lengths is refused. The pixel bytes are generated from their position, so each expected
 * value can be computed instead of stored. The refusals check that the image stays unchanged or
 * unset.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/TextureCache.h"
#include "support/TempDir.h"

using testsupport::TempDir;

namespace {

// Bytes count up from the base and wrap after 255, so a value tells which offset it came from.
engine::Image raw(int w, int h, int channels, unsigned char base) {
    std::vector<unsigned char> px(static_cast<size_t>(w * h * channels));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(base + i);
    engine::Image img;
    img.initWithRawData(px.data(), px.size(), w, h, channels);
    return img;
}

// Writes the low byte first: 100 becomes 64 00 00 00 in hex.
std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}

}  // namespace

TEST(MaskAlpha, BindsOnThreeAndFourChannelImages) {
    struct Case {
        int imageChannels;
        int maskChannels;
        int maskByte;
    };
    // A three-channel mask gives its first byte as alpha, a four-channel mask its second. For
    // pixel 2 of a four-channel mask that is offset 2 * 4 + 1 = 9, value 109.
    const Case cases[] = {{3, 3, 0}, {3, 4, 1}, {4, 3, 0}, {4, 4, 1}};
    for (const Case& c : cases) {
        engine::Image image = raw(2, 2, c.imageChannels, 10);
        engine::Image mask = raw(2, 2, c.maskChannels, 100);
        ASSERT_TRUE(image.bindMaskAlpha(mask));
        ASSERT_EQ(image.getChannels(), 4);
        for (int i = 0; i < 4; ++i) {
            const auto& px = image.getData();
            EXPECT_EQ(px[static_cast<size_t>(i * 4 + 3)],
                      mask.getData()[static_cast<size_t>(i * c.maskChannels + c.maskByte)]);
            // The colour must survive the widening to four channels: pixel 2 of a three-channel
            // image still starts with 10 + 2 * 3 = 16.
            EXPECT_EQ(px[static_cast<size_t>(i * 4)],
                      static_cast<unsigned char>(10 + i * c.imageChannels));
        }
    }
}

TEST(MaskAlpha, SmallerMaskReadsNothingOutOfBounds) {
    engine::Image image = raw(8, 8, 3, 0);
    engine::Image mask = raw(2, 2, 4, 0);
    const std::vector<unsigned char> before = image.getData();
    // A mask of another size is refused as a whole, before any pixel is changed.
    EXPECT_FALSE(image.bindMaskAlpha(mask));
    EXPECT_EQ(image.getData(), before);
}

// In 32 bits 0xFFFFFFFF + 0x10 wraps to 15, which would seem to fit a 40-byte file, so a check on
// the plain sum is not enough.
TEST(MaskAlpha, ContainerLengthsCheckedAgainstTheFile) {
    TempDir dir;
    // Lengths that overflow 32-bit sums, exceed the file, or a file too short
    // for its header: nothing is read and no picture is made.
    const std::string cases[] = {
        le32(0xFFFFFFFFu) + le32(0x10u) + std::string(32, 'x'),
        le32(0x10u) + le32(0xFFFFFFF8u) + std::string(32, 'x'),
        le32(0) + le32(100) + std::string(10, 'x'),
        std::string("\x01\x00", 2),
        le32(0) + le32(4) + "JUNK",
    };
    int i = 0;
    for (const std::string& bytes : cases) {
        const std::string pic = dir / ("p" + std::to_string(i++) + ".png");
        // The container lies beside the picture's name with "bin" added, while the loader is given
        // the name without it.
        testsupport::writeText(pic + "bin", bytes);
        engine::Image out;
        EXPECT_FALSE(engine::TextureCache::loadImage(pic, out)) << i;
        EXPECT_FALSE(out.isValid());
    }
}
