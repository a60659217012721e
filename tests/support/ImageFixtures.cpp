/*
 * Turns raw interleaved pixels into compressed picture bytes, wholly in memory, through libpng's
 * simplified API and libjpeg's memory destination. The functions share no state: solidPixels makes
 * input for either encoder, and the encoders' results are what maskedPictureContainer joins. Pixel
 * vectors go to the libraries as bare pointers, so they must hold at least width * height *
 * channels bytes.
 */
#include "support/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace testsupport {

std::vector<unsigned char> encodePng(int width, int height, int channels,
                                     const std::vector<unsigned char>& pixels) {
    png_image png;
    // libpng needs the opaque pointer null and the version set before the first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    switch (channels) {
        case 1:
            png.format = PNG_FORMAT_GRAY;
            break;
        case 2:
            png.format = PNG_FORMAT_GA;
            break;
        case 3:
            png.format = PNG_FORMAT_RGB;
            break;
        // Any other count is read as RGBA, four bytes a pixel.
        default:
            png.format = PNG_FORMAT_RGBA;
            break;
    }
    // The first call has no buffer and only reports the size needed; the second writes. The row
    // stride of 0 means tightly packed rows.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(png.message);
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(png.message);
    // The second call sets size to the bytes really written, so the vector is cut to that.
    out.resize(size);
    return out;
}

std::vector<unsigned char> encodeJpeg(int width, int height, const std::vector<unsigned char>& rgb,
                                      int quality, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // Null and zero make libjpeg allocate the buffer itself; it may move while growing, so it is
    // read only after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that comes first; quality and progression then
    // adjust the defaults and must precede the start.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 10, row 2
        // starts at byte 60.
        JSAMPROW row = const_cast<unsigned char*>(rgb.data()) +
                       static_cast<std::size_t>(cinfo.next_scanline) * width * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not free the output buffer, so it is copied and then freed
    // here.
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<unsigned char> solidPixels(int width, int height, int channels, uint8_t r, uint8_t g,
                                       uint8_t b, uint8_t a) {
    // Channels 3 and 4 take a prefix of this array, so channels must not exceed 4.
    const uint8_t px[4] = {r, g, b, a};
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(width) * height * channels);
    for (int i = 0; i < width * height; ++i) {
        if (channels == 1)
            out.push_back(r);
        else if (channels == 2) {
            out.push_back(r);
            out.push_back(a);
        } else
            for (int c = 0; c < channels; ++c) out.push_back(px[c]);
    }
    return out;
}

std::vector<unsigned char> maskedPictureContainer(const std::vector<unsigned char>& maskPng,
                                                  const std::vector<unsigned char>& colourJpeg) {
    std::vector<unsigned char> out;
    // Low byte first: 300 becomes 2C 01 00 00.
    auto put32 = [&out](std::size_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    };
    put32(maskPng.size());
    put32(colourJpeg.size());
    out.insert(out.end(), maskPng.begin(), maskPng.end());
    out.insert(out.end(), colourJpeg.begin(), colourJpeg.end());
    return out;
}

}  // namespace testsupport
