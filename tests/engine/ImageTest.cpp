/*
 * Checks decoding of PNG and JPEG, refusal of broken or oversized input, loading by file name, raw
 * pixels and taking alpha from a mask. Pictures are encoded in memory, and the helpers in the
 * middle then alter header bytes so that the declared size or coding no longer matches the data. A
 * refusal must leave the image without pixels and with an error text. The tests for the lower size
 * cap and for file loading change shared state and put it back themselves.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using engine::Image;
using testsupport::encodeJpeg;
using testsupport::encodePng;
using testsupport::solidPixels;

namespace {

// Grey is widened to colour: one channel becomes three equal ones, and grey with alpha becomes
// four. So decoded pictures here have 3 or 4 channels, never 1 or 2.
TEST(ImageTest, DecodesPngOfEveryChannelLayout) {
    struct Case {
        int channels;
        int expectedChannels;
        std::vector<unsigned char> firstPixel;
    } cases[] = {
        {1, 3, {10, 10, 10}},
        {2, 4, {10, 10, 10, 128}},
        {3, 3, {10, 20, 30}},
        {4, 4, {10, 20, 30, 128}},
    };
    for (const Case& c : cases) {
        auto png = encodePng(3, 2, c.channels, solidPixels(3, 2, c.channels, 10, 20, 30, 128));
        Image img;
        ASSERT_TRUE(img.initWithImageData(png.data(), png.size()))
            << c.channels << " " << img.getLastError();
        EXPECT_EQ(img.getFormat(), Image::Format::Png);
        EXPECT_EQ(img.getWidth(), 3);
        EXPECT_EQ(img.getHeight(), 2);
        EXPECT_EQ(img.getChannels(), c.expectedChannels) << c.channels;
        // Rows are packed without padding, so a 3 by 2 picture holds 18 bytes with three channels
        // and 24 with four.
        ASSERT_EQ(img.getDataLen(), 3u * 2u * c.expectedChannels);
        std::vector<unsigned char> first(img.getData().begin(),
                                         img.getData().begin() + c.expectedChannels);
        EXPECT_EQ(first, c.firstPixel) << c.channels;
        // The flag follows the channel count. The colour bytes compared above are still those
        // given to the encoder, 10, 20, 30 beside an alpha of 128.
        EXPECT_EQ(img.isPremultipliedAlpha(), c.expectedChannels == 4);
    }
}

TEST(ImageTest, PngKeepsPixelOrderTopRowFirst) {
    std::vector<unsigned char> px = {255, 0, 0,   0, 255, 0,   // top row: red, green
                                     0,   0, 255, 9, 9,   9};  // bottom row: blue, grey
    auto png = encodePng(2, 2, 3, px);
    Image img;
    ASSERT_TRUE(img.initWithImageData(png.data(), png.size()));
    // The four pixels all differ, so a swapped row, column or channel would show in this
    // comparison.
    EXPECT_EQ(img.getData(), px);
}

TEST(ImageTest, DecodesJpeg) {
    auto jpg = encodeJpeg(16, 8, solidPixels(16, 8, 3, 200, 100, 50));
    Image img;
    ASSERT_TRUE(img.initWithImageData(jpg.data(), jpg.size())) << img.getLastError();
    EXPECT_EQ(img.getFormat(), Image::Format::Jpeg);
    EXPECT_EQ(img.getWidth(), 16);
    EXPECT_EQ(img.getHeight(), 8);
    EXPECT_EQ(img.getChannels(), 3);
    EXPECT_FALSE(img.hasAlpha());
    // Lossy, but a flat colour survives within a few steps.
    EXPECT_NEAR(img.getData()[0], 200, 4);
    EXPECT_NEAR(img.getData()[1], 100, 4);
    EXPECT_NEAR(img.getData()[2], 50, 4);
}

TEST(ImageTest, BrokenInputIsReportedNotDecoded) {
    auto png = encodePng(8, 8, 4, solidPixels(8, 8, 4, 1, 2, 3, 4));
    auto jpg = encodeJpeg(32, 32, solidPixels(32, 32, 3, 1, 2, 3));
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
        {"png cut in the header", std::vector<unsigned char>(png.begin(), png.begin() + 20)},
        {"png cut in the data", std::vector<unsigned char>(png.begin(), png.end() - 20)},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
        {"jpeg cut in the header", std::vector<unsigned char>(jpg.begin(), jpg.begin() + 40)},
        {"jpeg cut in the data",
         std::vector<unsigned char>(jpg.begin(), jpg.begin() + jpg.size() / 2)},
    };
    // Each cut stops the decoder at another stage, and the outcome must be the same: no size or
    // pixels from a half-read picture, and a reason for the failure.
    for (Case& c : cases) {
        Image img;
        EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(img.isValid()) << c.what;
        EXPECT_TRUE(img.getData().empty()) << c.what;
        EXPECT_FALSE(img.getLastError().empty()) << c.what;
    }
    // Flipped bytes in the middle of the compressed data.
    std::vector<unsigned char> corrupt = png;
    // The first 33 bytes, signature and header chunk, stay intact, as does the 12-byte end chunk.
    // The decoder therefore gets past the header and fails on what lies between.
    for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
    Image img;
    EXPECT_FALSE(img.initWithImageData(corrupt.data(), corrupt.size()));
}

// A real picture whose header is rewritten to declare another size; the data
// stays that of the small picture.
std::vector<unsigned char> pngDeclaring(uint32_t width, uint32_t height) {
    auto png = encodePng(1, 1, 3, solidPixels(1, 1, 3, 0, 0, 0));
    // IHDR data starts at byte 16: width and height, big-endian.
    auto put = [&png](std::size_t at, uint32_t v) {
        // The highest byte goes first: i = 0 shifts by 24, i = 3 by 0. For 4097 this writes 0, 0,
        // 16, 1.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // The checksum covers the chunk type and its data, 4 + 13 = 17 bytes from byte 12, and is
    // stored right after them at byte 29. With the old checksum the picture would be refused as
    // damaged before its size was looked at.
    uLong crc = crc32(0, png.data() + 12, 17);
    put(29, static_cast<uint32_t>(crc));
    return png;
}

std::vector<unsigned char> jpegDeclaring(uint16_t width, uint16_t height, bool progressive) {
    // The progressive flag decides which frame header the encoder writes, which is why the search
    // below accepts both markers.
    auto jpg = encodeJpeg(16, 16, solidPixels(16, 16, 3, 10, 20, 30), 90, progressive);
    // The frame header (SOF0 or SOF2): length, precision, then height and width.
    for (std::size_t i = 2; i + 8 < jpg.size(); ++i) {
        // The two length bytes and the precision follow the marker, so height starts at i + 5 and
        // width at i + 7. A width of 65339 is 0xFF3B and is written as 0xFF, 0x3B. The loop's
        // bound keeps i + 8 inside the data.
        if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
            jpg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpg[i + 6] = static_cast<unsigned char>(height);
            jpg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpg[i + 8] = static_cast<unsigned char>(width);
            // The search stops at the first frame header, so equal byte pairs further on are left
            // alone.
            break;
        }
    }
    return jpg;
}

// A picture with a text chunk after its header that declares `length` bytes
// and holds a few.
std::vector<unsigned char> pngWithTextChunkOf(uint32_t length) {
    auto png = encodePng(5, 3, 3, solidPixels(5, 3, 3, 0, 0, 0));
    // The chunk starts with its length, highest byte first, and its type. Only five bytes of data
    // follow: the keyword "k" with its closing zero, the compression method and the start of a
    // zlib stream. It has no checksum, as the declared length runs on far beyond this point.
    const unsigned char chunk[] = {static_cast<unsigned char>(length >> 24),
                                   static_cast<unsigned char>(length >> 16),
                                   static_cast<unsigned char>(length >> 8),
                                   static_cast<unsigned char>(length),
                                   'z',
                                   'T',
                                   'X',
                                   't',
                                   'k',
                                   0,
                                   0,
                                   0x78,
                                   0x9C};
    // Offset 33 is the end of the header chunk: 8 bytes of signature plus 4 for the length, 4 for
    // the type, 13 of data and 4 of checksum.
    png.insert(png.begin() + 33, chunk, chunk + sizeof chunk);
    return png;
}

// A real picture whose frame header says its scans are arithmetic-coded.
std::vector<unsigned char> arithmeticCoded() {
    auto jpg = encodeJpeg(16, 16, solidPixels(16, 16, 3, 10, 20, 30), 90);
    for (std::size_t i = 2; i + 1 < jpg.size(); ++i) {
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            // Only the marker changes, from baseline to arithmetic-coded sequential. The scans
            // keep their Huffman coding, so the expected error comes from the header and not from
            // decoding them.
            jpg[i + 1] = 0xC9;
            break;
        }
    }
    return jpg;
}

TEST(ImageTest, DeclaredSizesBeyondTheCapOrTheDataAreRefused) {
    // The rows fall at different checks. A side of 4097 is one past the cap, while 4096 passes it
    // and is refused because so few bytes cannot fill the picture. The text chunk's 0x0A000001 is
    // 160 MiB plus one byte, and is measured against the data that is really there.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* error;
    } cases[] = {
        {"one-pixel png declaring 8192x8192", pngDeclaring(8192, 8192), "unsupported dimensions"},
        {"png declaring 4097x1", pngDeclaring(4097, 1), "unsupported dimensions"},
        {"one-pixel png declaring 4096x4096", pngDeclaring(4096, 4096), "too little image data"},
        {"png declaring 100000x100000", pngDeclaring(100000, 100000), "png: "},
        {"jpeg declaring 65339x199", jpegDeclaring(65339, 199, false), "unsupported dimensions"},
        {"small jpeg declaring 4096x4096", jpegDeclaring(4096, 4096, false),
         "premature end of data"},
        {"text chunk declaring 160 MiB", pngWithTextChunkOf(0x0A000001u),
         "a chunk runs past the end of the data"},
        {"arithmetic-coded jpeg", arithmeticCoded(), "arithmetic-coded"},
        {"small progressive jpeg declaring 4096x4096", jpegDeclaring(4096, 4096, true),
         "too little image data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img;
        EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size()));
        // The error need only contain the expected words, so the rest of the message can change.
        // The text also proves which check refused the picture, since a bare false would look the
        // same for all of them.
        EXPECT_NE(img.getLastError().find(c.error), std::string::npos) << img.getLastError();
        EXPECT_TRUE(img.getData().empty());
    }
}

TEST(ImageTest, DownloadedPicturesHaveTheirOwnLowerCap) {
    // A width of 3000 lies between the two caps, so the same bytes decode by default and are
    // refused under the limit of 2048. The JPEG is progressive, so that form is covered too.
    const auto wide = encodePng(3000, 2, 3, solidPixels(3000, 2, 3, 1, 2, 3));
    const auto jpg = encodeJpeg(3000, 8, solidPixels(3000, 8, 3, 1, 2, 3), 80, true);
    EXPECT_EQ(Image::getDownloadedMaxSide(), 2048);
    for (const auto* bytes : {&wide, &jpg}) {
        Image img;
        EXPECT_TRUE(img.initWithImageData(bytes->data(), bytes->size())) << img.getLastError();
        EXPECT_EQ(img.getWidth(), 3000);
        // The same image object has just decoded these bytes, so the refusal comes from the limit
        // passed as the third argument.
        EXPECT_FALSE(
            img.initWithImageData(bytes->data(), bytes->size(), Image::getDownloadedMaxSide()));
        EXPECT_NE(img.getLastError().find("unsupported dimensions"), std::string::npos);
    }
    // The cap is a static setting that other tests read as well, so the default is put back after
    // the check.
    Image::setDownloadedMaxSide(4096);
    Image img;
    EXPECT_TRUE(img.initWithImageData(wide.data(), wide.size(), Image::getDownloadedMaxSide()));
    Image::setDownloadedMaxSide(Image::kDefaultDownloadedMaxSide);
}

TEST(ImageTest, LoadsFromFileThroughSearchPaths) {
    testsupport::TempDir dir;
    dir.write("pics/a.png", encodePng(4, 5, 4, solidPixels(4, 5, 4, 1, 2, 3, 4)));
    dir.write("pics/bad.png", std::string("not a picture"));
    auto* fu = engine::FileUtils::getInstance();
    // FileUtils is a singleton and may still hold paths from another test. The reset at the end
    // lets go of the temporary folder before it is deleted.
    fu->reset();
    fu->setDefaultResourceRootPath(dir.path());
    fu->setSearchPaths({"pics"});
    Image img;
    EXPECT_TRUE(img.initWithImageFile("a.png"));
    EXPECT_EQ(img.getHeight(), 5);
    // One file is found but is no picture, the other is not found at all. Both fail, and the image
    // decoded from a.png just before is no longer valid.
    EXPECT_FALSE(img.initWithImageFile("bad.png"));
    EXPECT_FALSE(img.initWithImageFile("missing.png"));
    EXPECT_FALSE(img.isValid());
    fu->reset();
}

TEST(ImageTest, RawDataIsCheckedAgainstItsSize) {
    std::vector<unsigned char> px(2 * 2 * 4, 7);
    Image img;
    // The length must agree with the sizes: 2 x 2 x 4 is 16 bytes. One byte less is refused, two
    // channels are refused although 16 bytes are more than the 8 they would fill, and so is a
    // width of 0.
    EXPECT_TRUE(img.initWithRawData(px.data(), px.size(), 2, 2, 4));
    EXPECT_FALSE(img.initWithRawData(px.data(), px.size() - 1, 2, 2, 4));
    EXPECT_FALSE(img.initWithRawData(px.data(), px.size(), 2, 2, 2));
    EXPECT_FALSE(img.initWithRawData(px.data(), px.size(), 0, 2, 4));
}

TEST(ImageTest, BindMaskAlphaTakesGreenOfRgbaAndRedOfRgbMasks) {
    // Colour without alpha gains a channel.
    Image colour;
    auto rgb = solidPixels(2, 1, 3, 10, 20, 30);
    ASSERT_TRUE(colour.initWithRawData(rgb.data(), rgb.size(), 2, 1, 3));
    Image rgbaMask;
    // The mask's green bytes, 77 and 88 at positions 1 and 5, become the alpha of the two pixels.
    // Its own alpha, 4 and 8, is not used.
    std::vector<unsigned char> m4 = {1, 77, 3, 4, 5, 88, 7, 8};
    ASSERT_TRUE(rgbaMask.initWithRawData(m4.data(), m4.size(), 2, 1, 4));
    ASSERT_TRUE(colour.bindMaskAlpha(rgbaMask));
    EXPECT_EQ(colour.getChannels(), 4);
    EXPECT_EQ(colour.getData(), (std::vector<unsigned char>{10, 20, 30, 77, 10, 20, 30, 88}));

    // Colour with alpha has its alpha replaced.
    Image rgbMask;
    // Here the red bytes count, 55 and 66 at positions 0 and 3. The colour image has had four
    // channels since the first mask, so its alpha is overwritten and no channel is added.
    std::vector<unsigned char> m3 = {55, 1, 1, 66, 1, 1};
    ASSERT_TRUE(rgbMask.initWithRawData(m3.data(), m3.size(), 2, 1, 3));
    ASSERT_TRUE(colour.bindMaskAlpha(rgbMask));
    EXPECT_EQ(colour.getData(), (std::vector<unsigned char>{10, 20, 30, 55, 10, 20, 30, 66}));

    // A smaller mask is refused without reading past it.
    Image small;
    std::vector<unsigned char> m1 = {1, 2, 3};
    ASSERT_TRUE(small.initWithRawData(m1.data(), m1.size(), 1, 1, 3));
    // A 1 by 1 mask cannot cover 2 by 1 pixels. The refusal comes before any change, so the first
    // pixel keeps its alpha of 55.
    EXPECT_FALSE(colour.bindMaskAlpha(small));
    EXPECT_EQ(colour.getData()[3], 55);
}

}  // namespace
