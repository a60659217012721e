/*
 * Keeps a copy of a picture's pixels with their size and format, and works out the size in points
 * and the starting blend function. initWithImage picks the format and goes through initWithData,
 * which checks size and length before it changes a field, so a refused call leaves the texture as
 * it was.
 */
#include "engine/Texture2D.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<unsigned> g_nextTextureName{1};
}

namespace {
std::atomic<Texture2D::PixelFormat> g_defaultAlphaFormat{Texture2D::PixelFormat::RGBA8888};
}

Texture2D::Texture2D() : name_(g_nextTextureName.fetch_add(1)) {}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultAlphaFormat = format; }

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultAlphaFormat; }

Texture2D::~Texture2D() = default;

int Texture2D::bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGB888:
            return 3;
        case PixelFormat::A8:
            return 1;
        case PixelFormat::RGBA4444:
            return 2;
    }
    return 4;
}

bool Texture2D::initWithImage(const Image& image) {
    if (!image.isValid()) return false;
    PixelFormat format = image.hasAlpha() ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    if (!initWithData(image.getData().data(), image.getDataLen(), format, image.getWidth(),
                      image.getHeight()))
        return false;
    // Comes after initWithData, which resets the flag to false.
    premultiplied_ = image.isPremultipliedAlpha();
    return true;
}

bool Texture2D::initWithData(const unsigned char* data, std::size_t length, PixelFormat format,
                             int pixelsWide, int pixelsHigh) {
    // Widened before the product, as 65536 x 65536 does not fit a 32-bit int.
    if (pixelsWide <= 0 || pixelsHigh <= 0 ||
        static_cast<long long>(pixelsWide) * pixelsHigh > Image::kMaxPixels)
        return false;
    // 10 x 10 pixels of RGB888 need 300 bytes; longer data is cut to that, and null data skips the
    // length check.
    std::size_t need = static_cast<std::size_t>(pixelsWide) * pixelsHigh * bytesPerPixel(format);
    if (data && length < need) return false;
    if (data)
        data_.assign(data, data + need);
    else
        data_.clear();
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    premultiplied_ = false;
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(pixelsWide_ / contentScale_, pixelsHigh_ / contentScale_);
}

void Texture2D::setContentScale(float scale) {
    // A scale of 0 or less is ignored, since getContentSize divides by it: 200 pixels at scale 2
    // are 100 points.
    if (scale > 0.f) contentScale_ = scale;
}

BlendFunc Texture2D::getDefaultBlendFunc() const {
    return premultiplied_ ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

}  // namespace engine
