#pragma once

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

// A headless texture: the picture's pixels and size stand where a GL texture
// would. Sizes in points are the pixel sizes divided by the content scale
// the texture was made with.
class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888, A8, RGBA4444 };

    // The format that pictures with alpha are stored in; devices short of
    // memory choose 16-bit RGBA4444 at start-up. RGBA8888 after a reset.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    Texture2D();
    ~Texture2D() override;

    // Takes a copy of the image's pixels; false for an empty image.
    bool initWithImage(const Image& image);
    // Copies pixelsWide*pixelsHigh pixels of the given format; data may be
    // null for a texture of that size without stored pixels (rendered text,
    // render targets).
    bool initWithData(const unsigned char* data, std::size_t length, PixelFormat format,
                      int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    Size getContentSize() const;
    float getContentScale() const { return contentScale_; }
    // Used by the cache; sizes in points are derived from it.
    void setContentScale(float scale);

    PixelFormat getPixelFormat() const { return format_; }
    static int bytesPerPixel(PixelFormat format);
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool value) { premultiplied_ = value; }
    bool hasAlpha() const { return format_ != PixelFormat::RGB888; }
    // Empty when the texture holds no pixels.
    const std::vector<unsigned char>& getData() const { return data_; }

    // The key the texture cache holds it under; empty when not cached.
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }
    // A process-wide unique number, standing for the GL name.
    unsigned getName() const { return name_; }

    // Filtering: smooth (linear) by default.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    // The blend function a node showing this texture starts with.
    BlendFunc getDefaultBlendFunc() const;

private:
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    float contentScale_ = 1.f;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    bool antiAlias_ = true;
    unsigned name_ = 0;
    std::string key_;
    std::vector<unsigned char> data_;
};

}  // namespace engine
