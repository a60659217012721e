#include "engine/Image.h"

#include <csetjmp>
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
    bool truncated;
};

void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed; a premature end of data is remembered so a
// half-downloaded picture is refused instead of shown half grey.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0) {
        if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
        cinfo->err->num_warnings++;
    }
}

void jpegOutputMessage(j_common_ptr) {}

struct JpegResult {
    unsigned char* pixels;
    int width;
    int height;
    char message[JMSG_LENGTH_MAX + 16];
};

// Kept free of C++ objects with destructors: longjmp leaves this frame.
bool decodeJpegRaw(const unsigned char* data, std::size_t length, JpegResult* result) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof(cinfo));
    std::memset(&err, 0, sizeof(err));
    result->pixels = nullptr;
    result->width = 0;
    result->height = 0;
    result->message[0] = '\0';

    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    err.mgr.output_message = jpegOutputMessage;

    if (setjmp(err.jump)) {
        std::snprintf(result->message, sizeof(result->message), "jpeg: %s", err.message);
        jpeg_destroy_decompress(&cinfo);
        std::free(result->pixels);
        result->pixels = nullptr;
        return false;
    }

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        std::snprintf(result->message, sizeof(result->message),
                      "jpeg: CMYK pictures are not supported");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    long long pixels = static_cast<long long>(cinfo.image_width) * cinfo.image_height;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || pixels > Image::kMaxPixels) {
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
    std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    result->pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
    if (!result->pixels) {
        std::snprintf(result->message, sizeof(result->message), "jpeg: out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = result->pixels + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    result->width = static_cast<int>(cinfo.output_width);
    result->height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    if (err.truncated) {
        std::snprintf(result->message, sizeof(result->message), "jpeg: premature end of data");
        std::free(result->pixels);
        result->pixels = nullptr;
        return false;
    }
    return true;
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

bool Image::initWithImageData(const unsigned char* data, std::size_t length) {
    clear();
    error_.clear();
    if (!data || length == 0) return fail("empty image data");
    switch (detectFormat(data, length)) {
        case Format::Png:
            return decodePng(data, length);
        case Format::Jpeg:
            return decodeJpeg(data, length);
        default:
            return fail("unknown image format");
    }
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) return fail("cannot read " + path);
    return initWithImageData(bytes.data(), bytes.size());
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

bool Image::decodePng(const unsigned char* data, std::size_t length) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, length))
        return fail(std::string("png: ") + png.message);
    long long pixels = static_cast<long long>(png.width) * png.height;
    if (png.width == 0 || png.height == 0 || pixels > kMaxPixels) {
        png_image_free(&png);
        return fail("png: unsupported dimensions");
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

bool Image::decodeJpeg(const unsigned char* data, std::size_t length) {
    JpegResult result;
    if (!decodeJpegRaw(data, length, &result)) return fail(result.message);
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
