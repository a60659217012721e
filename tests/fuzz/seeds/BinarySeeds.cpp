// Seeds of the binary readers: zip archives written with minizip, PNG and
// JPEG pictures written with libpng and libjpeg.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <png.h>
#include <zip.h>

#include "fuzz/seeds/Seeds.h"
#include "support/ImageFixtures.h"

namespace seeds {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Minizip is given a path here, so the archive is built in a scratch file, read back whole and
// deleted. The result is an empty string when the file can't be created. An entry that fails to
// open ends the list, and the archive is closed with the entries before it.
std::string zipBytes(const std::string& path, const Entries& entries, int level) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return std::string();
    for (const auto& [name, content] : entries) {
        zip_fileinfo info = {};
        // Level 0 selects method 0, which stores the bytes as they are; other levels go through
        // deflate. The last argument asks for the zip64 form of the entry, however small it is.
        if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  level == 0 ? 0 : Z_DEFLATED, level, 1) != ZIP_OK)
            break;
        // Entries such as "img/" and "empty.bin" skip the write but are still opened and closed,
        // so the archive lists them with a size of zero.
        if (!content.empty())
            zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory, so it has to come before the file is read back.
    zipClose(zf, nullptr);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// Encodes generated pixels with libpng's simplified API. The format decides how many bytes are
// needed: a 7 by 5 picture in 16-bit RGBA takes 7 * 5 * 4 * 2 = 280. The result is empty when the
// second write call fails.
std::vector<unsigned char> pngOf(png_uint_32 width, png_uint_32 height, png_uint_32 format) {
    png_image image;
    // libpng needs the opaque pointer to be null before the first call, and clearing the whole
    // struct sees to that.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // The cast keeps the low byte, so byte 7 is 259 - 256 = 3. As 37 is odd, the values repeat
    // only after 256 bytes.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37);
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the next one writes into a buffer of
    // that size and sets the size to what it used.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

// RGB bytes, three to a pixel. The shifted index changes the sequence every 32 bytes: byte 32 is
// 224 ^ 1 = 225.
std::vector<unsigned char> pattern(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>((i * 7) ^ (i >> 5));
    return rgb;
}

}  // namespace

void writeZipSeeds(Corpus& corpus) {
    const Entries pack = {{"index.json", "{\"version\": 3}"},
                          {"img/", ""},
                          {"img/a.png", std::string(300, 'a')},
                          {"sub/deeper/b.txt", "text\n"},
                          {"empty.bin", ""}};
    corpus.add("stored.zip", zipBytes(corpus.scratch("stored.zip"), pack, 0));
    corpus.add("deflated.zip", zipBytes(corpus.scratch("deflated.zip"), pack, 9));
    // Four of the names point outside the target folder: "a/../../b.txt" enters a, leaves it and
    // then climbs one level more. "ok.txt" is an ordinary entry among them. The zip target aborts
    // if anything appears beside its folder.
    corpus.add("hostile.zip", zipBytes(corpus.scratch("hostile.zip"),
                                       {{"../escape.txt", "x"},
                                        {"/abs.txt", "y"},
                                        {"c:\\win.txt", "z"},
                                        {"ok.txt", "fine"},
                                        {"a/../../b.txt", "w"}},
                                       6));
    // A tiny archive that grows to 64 KiB, still well below the 8 MiB size limit the zip target
    // sets.
    corpus.add("compressible.zip", zipBytes(corpus.scratch("compressible.zip"),
                                            {{"zeros", std::string(65536, '\0')}}, 9));
    corpus.dictionary({"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x06\x06", "PK\x06\x07", "../",
                       "..\\", "/", "\\"});
}

void writePngSeeds(Corpus& corpus) {
    for (int channels = 1; channels <= 4; ++channels) {
        corpus.add("channels-" + std::to_string(channels) + ".png",
                   testsupport::encodePng(
                       5, 3, channels, testsupport::solidPixels(5, 3, channels, 10, 20, 30, 128)));
    }
    // The linear formats hold 16 bits a channel, so the generated bytes are taken in pairs.
    corpus.add("rgba-16bit.png", pngOf(7, 5, PNG_FORMAT_LINEAR_RGB_ALPHA));
    corpus.add("grey-16bit.png", pngOf(9, 2, PNG_FORMAT_LINEAR_Y));
    corpus.add("palette.png", pngOf(8, 8, PNG_FORMAT_RGB_COLORMAP));
    corpus.add("one-pixel.png", pngOf(1, 1, PNG_FORMAT_RGBA));
    corpus.add("wide.png", pngOf(300, 2, PNG_FORMAT_RGB));
    corpus.dictionary({"IHDR", "IDAT", "IEND", "PLTE", "tRNS", "gAMA", "iCCP", "sRGB", "zTXt",
                       "iTXt", "tEXt", "sBIT", "cHRM", "acTL", "\x89PNG\r\n\x1a\n"});
}

void writeJpegSeeds(Corpus& corpus) {
    corpus.add("baseline.jpg", testsupport::encodeJpeg(16, 8, pattern(16, 8), 90));
    // 33 by 17 is one pixel more than a multiple of 8 both ways, so the last blocks of each row
    // and column are only partly picture.
    corpus.add("low-quality.jpg", testsupport::encodeJpeg(33, 17, pattern(33, 17), 20));
    corpus.add("progressive.jpg", testsupport::encodeJpeg(24, 24, pattern(24, 24), 75, true));
    corpus.add("one-pixel.jpg", testsupport::encodeJpeg(1, 1, pattern(1, 1), 95));
    corpus.dictionary({"\xFF\xD8", "\xFF\xD9", "\xFF\xC0", "\xFF\xC2", "\xFF\xC4", "\xFF\xDA",
                       "\xFF\xDB", "\xFF\xDD", "\xFF\xE0", "\xFF\xE1", "\xFF\xEE", "\xFF\xD0",
                       "JFIF", "Adobe"});
}

}  // namespace seeds
