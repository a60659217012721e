#include "engine/Image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/FileUtils.h"

namespace engine {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE) {
        // The working memory, sized by the data, cannot hold the declared size.
        std::snprintf(err->message, sizeof err->message, "too little image data");
    } else {
        (*cinfo->err->format_message)(cinfo, err->message);
    }
    std::longjmp(err->jump, 1);
}

// Warnings are not printed. Data that ends early, at the end of the input or
// at a marker before the last block, ends the decode at once: a
// half-downloaded picture is refused instead of shown half grey, and rows the
// data does not hold are never made.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0) {
        cinfo->err->num_warnings++;
        if (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER) {
            std::snprintf(err->message, sizeof err->message, "premature end of data");
            std::longjmp(err->jump, 1);
        }
    }
}

// Real pictures have a dozen scans or so; a file of thousands of tiny scans
// would make the decoder pass over the whole picture for each.
constexpr int kMaxJpegScans = 256;

void jpegProgress(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxJpegScans) {
        JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

// A Huffman-coded scan spends at least one bit on every block it codes, so a
// multi-scan picture's coefficients (128 bytes a block) take at most 1024
// bytes per byte of data; its other buffers take a few rows.
std::size_t jpegWorkingMemory(std::size_t length) { return 1024 * length + 4 * 1024 * 1024; }

void jpegOutputMessage(j_common_ptr) {}

struct JpegResult {
    unsigned char* pixels;
    int width;
    int height;
    char message[JMSG_LENGTH_MAX + 16];
};

// Kept free of C++ objects with destructors: longjmp leaves this frame.
// Rows are taken as they decode, so a header that declares more than its
// data holds costs no more than the rows the data really fills.
bool decodeJpegRaw(const unsigned char* data, std::size_t length, int maxSide, JpegResult* result) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof(cinfo));
    std::memset(&err, 0, sizeof(err));
    std::memset(&progress, 0, sizeof(progress));
    result->pixels = nullptr;
    result->width = 0;
    result->height = 0;
    result->message[0] = '\0';
    std::size_t capacity = 0;

    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    err.mgr.output_message = jpegOutputMessage;
    progress.progress_monitor = jpegProgress;

    if (setjmp(err.jump)) {
        std::snprintf(result->message, sizeof(result->message), "jpeg: %s", err.message);
        jpeg_destroy_decompress(&cinfo);
        std::free(result->pixels);
        result->pixels = nullptr;
        return false;
    }

    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = static_cast<long>(jpegWorkingMemory(length));
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(&cinfo, TRUE);
    // An arithmetic-coded scan decodes on with zeros once its data ends, so
    // a few bytes can declare and fill a whole picture; no picture of ours
    // is coded that way, and browsers do not show such files either.
    if (cinfo.arith_code) {
        std::snprintf(result->message, sizeof(result->message),
                      "jpeg: arithmetic-coded pictures are not supported");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        std::snprintf(result->message, sizeof(result->message),
                      "jpeg: CMYK pictures are not supported");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > static_cast<unsigned>(maxSide) ||
        cinfo.image_height > static_cast<unsigned>(maxSide)) {
        std::snprintf(result->message, sizeof(result->message),
                      "jpeg: unsupported dimensions %ux%u", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        std::snprintf(result->message, sizeof(result->message),
                      "jpeg: unexpected component count %d", cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    const std::size_t whole = stride * cinfo.output_height;
    while (cinfo.output_scanline < cinfo.output_height) {
        const std::size_t needed = stride * (cinfo.output_scanline + 1);
        if (needed > capacity) {
            std::size_t grown = capacity == 0 ? stride * 16 : capacity * 2;
            if (grown > whole) grown = whole;
            void* moved = std::realloc(result->pixels, grown);
            if (!moved) {
                std::snprintf(result->message, sizeof(result->message), "jpeg: out of memory");
                jpeg_destroy_decompress(&cinfo);
                std::free(result->pixels);
                result->pixels = nullptr;
                return false;
            }
            result->pixels = static_cast<unsigned char*>(moved);
            capacity = grown;
        }
        JSAMPROW row = result->pixels + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    result->width = static_cast<int>(cinfo.output_width);
    result->height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// What makes a PNG's chunks impossible before libpng reads them, or null: a
// chunk that runs past the end of the data (libpng would take room for all
// of it first), or image data (the IDAT chunks) that could not inflate to
// the rows the header declares. Deflate packs at most 1032 bytes into one.
constexpr const char* kChunkPastTheEnd = "a chunk runs past the end of the data";

const char* pngDataProblem(const unsigned char* data, std::size_t length) {
    if (length < 33) return nullptr;  // libpng reports the short header itself
    const uint64_t width = bigEndian32(data + 16);
    const uint64_t height = bigEndian32(data + 20);
    const unsigned depth = data[24];
    static const unsigned channelsOf[7] = {1, 0, 3, 1, 2, 0, 4};
    const unsigned colourType = data[25];
    const unsigned channels = colourType < 7 ? channelsOf[colourType] : 0;
    const uint64_t rowBytes = (width * depth * channels + 7) / 8;
    uint64_t compressed = 0;
    std::size_t at = 8;
    while (at + 8 <= length) {
        const uint64_t chunk = bigEndian32(data + at);
        // The data, then four bytes of CRC.
        if (chunk + 4 > length - at - 8) return kChunkPastTheEnd;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) compressed += chunk;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + static_cast<std::size_t>(chunk);
    }
    if (rowBytes * height > 1032 * compressed) return "too little image data";
    return nullptr;
}

}  // namespace

Image::Format Image::detectFormat(const unsigned char* data, std::size_t length) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && length >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::Jpeg;
    return Format::Unknown;
}

void Image::clear() {
    width_ = height_ = channels_ = 0;
    premultiplied_ = false;
    format_ = Format::Unknown;
    data_.clear();
}

bool Image::fail(const std::string& why) {
    clear();
    error_ = why;
    return false;
}

namespace {
int g_downloadedMaxSide = Image::kDefaultDownloadedMaxSide;
}  // namespace

void Image::setDownloadedMaxSide(int side) {
    g_downloadedMaxSide = std::max(1, std::min(side, kMaxSide));
}

int Image::getDownloadedMaxSide() { return g_downloadedMaxSide; }

bool Image::initWithImageData(const unsigned char* data, std::size_t length, int maxSide) {
    clear();
    error_.clear();
    if (!data || length == 0) return fail("empty image data");
    maxSide = std::max(1, std::min(maxSide, kMaxSide));
    switch (detectFormat(data, length)) {
        case Format::Png:
            return decodePng(data, length, maxSide);
        case Format::Jpeg:
            return decodeJpeg(data, length, maxSide);
        default:
            return fail("unknown image format");
    }
}

bool Image::initWithImageFile(const std::string& path, int maxSide) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) return fail("cannot read " + path);
    return initWithImageData(bytes.data(), bytes.size(), maxSide);
}

bool Image::initWithRawData(const unsigned char* data, std::size_t length, int width, int height,
                            int channels, bool premultipliedAlpha) {
    clear();
    error_.clear();
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        static_cast<long long>(width) * height > kMaxPixels)
        return fail("bad raw image dimensions");
    std::size_t need = static_cast<std::size_t>(width) * height * channels;
    if (!data || length < need) return fail("raw image data too short");
    data_.assign(data, data + need);
    width_ = width;
    height_ = height;
    channels_ = channels;
    premultiplied_ = premultipliedAlpha;
    format_ = Format::Raw;
    return true;
}

bool Image::decodePng(const unsigned char* data, std::size_t length, int maxSide) {
    // Checked before libpng reads a chunk, so that it never takes room for
    // data that is not there.
    const char* problem = pngDataProblem(data, length);
    if (problem == kChunkPastTheEnd) return fail(std::string("png: ") + problem);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, length))
        return fail(std::string("png: ") + png.message);
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(maxSide) ||
        png.height > static_cast<png_uint_32>(maxSide)) {
        png_image_free(&png);
        return fail("png: unsupported dimensions " + std::to_string(png.width) + "x" +
                    std::to_string(png.height));
    }
    if (problem) {
        png_image_free(&png);
        return fail(std::string("png: ") + problem + " for " + std::to_string(png.width) + "x" +
                    std::to_string(png.height));
    }
    // Pictures with any transparency (alpha or tRNS) come out as RGBA.
    bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixelsOut(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixelsOut.data(), 0, nullptr)) {
        std::string why = std::string("png: ") + png.message;
        png_image_free(&png);
        return fail(why);
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    channels_ = alpha ? 4 : 3;
    // Drawn with the premultiplied blend like every alpha picture of the
    // engine; the bytes themselves stay straight for hit tests.
    premultiplied_ = alpha;
    format_ = Format::Png;
    data_ = std::move(pixelsOut);
    png_image_free(&png);
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, std::size_t length, int maxSide) {
    JpegResult result;
    if (!decodeJpegRaw(data, length, maxSide, &result)) return fail(result.message);
    std::size_t size = static_cast<std::size_t>(result.width) * result.height * 3;
    data_.assign(result.pixels, result.pixels + size);
    std::free(result.pixels);
    width_ = result.width;
    height_ = result.height;
    channels_ = 3;
    premultiplied_ = false;
    format_ = Format::Jpeg;
    return true;
}

bool Image::bindMaskAlpha(const Image& mask) {
    if (!isValid() || !mask.isValid()) return false;
    if (mask.width_ != width_ || mask.height_ != height_) return false;
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    const int maskStride = mask.channels_;
    const int maskByte = mask.channels_ == 4 ? 1 : 0;
    if (channels_ == 4) {
        for (std::size_t i = 0; i < n; ++i)
            data_[i * 4 + 3] = mask.data_[i * maskStride + maskByte];
        return true;
    }
    std::vector<unsigned char> rgba(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        rgba[i * 4 + 0] = data_[i * 3 + 0];
        rgba[i * 4 + 1] = data_[i * 3 + 1];
        rgba[i * 4 + 2] = data_[i * 3 + 2];
        rgba[i * 4 + 3] = mask.data_[i * maskStride + maskByte];
    }
    data_ = std::move(rgba);
    channels_ = 4;
    return true;
}

}  // namespace engine
