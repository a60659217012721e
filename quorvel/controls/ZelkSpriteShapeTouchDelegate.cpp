/*
 * Builds and reads a mask with one bit per pixel. checkBuffer decodes the file behind the sprite's
 * texture again and sets a bit for each pixel that is not fully transparent; getPixelTranspart
 * looks such a bit up. Both rely on rowBytes for the row layout.
 */
#include "quorvel/controls/ZelkSpriteShapeTouchDelegate.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace QuorvelLib {

namespace {

// Looks for the extension anywhere in the path and ignores case, so "A.PNG" counts as PNG.
engine::Image::Format formatForPath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find(".png") != std::string::npos) return engine::Image::Format::Png;
    if (lower.find(".jpg") != std::string::npos || lower.find(".jpeg") != std::string::npos)
        return engine::Image::Format::Jpeg;
    // TIFF and WebP pictures are not decoded by the engine: they give no mask.
    return engine::Image::Format::Unknown;
}

}  // namespace

ZelkSpriteShapeTouchDelegate::~ZelkSpriteShapeTouchDelegate() = default;

void ZelkSpriteShapeTouchDelegate::setUseSpriteShapeTouch(bool on) {
    if (useShape == on) return;
    useShape = on;
    checkBuffer();
}

void ZelkSpriteShapeTouchDelegate::checkBuffer() {
    // An existing mask is kept, so a changed picture is read only after the flag has been switched
    // off and on again.
    if (useShape && mask.empty()) {
        engine::Sprite* sprite = regShapeSprite();
        if (!sprite || !sprite->getTexture()) return;
        const std::string path = sprite->getTexture()->getKey();
        const engine::Image::Format type = formatForPath(path);
        if (path.empty() || type == engine::Image::Format::Unknown) return;
        engine::Image image;
        // The loop below reads four bytes per pixel with alpha last, so a picture without alpha
        // must stop here.
        if (!image.initWithImageFile(path) || image.getFormat() != type || !image.hasAlpha())
            return;
        const int w = image.getWidth();
        const int h = image.getHeight();
        const int stride = rowBytes(w);
        std::vector<uint8_t> bits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h),
                                  0);
        const std::vector<unsigned char>& px = image.getData();
        for (int y = 0; y < h; ++y) {
            uint8_t* row = bits.data() + static_cast<std::size_t>(y) * stride;
            const unsigned char* src = px.data() + static_cast<std::size_t>(y) * w * 4;
            // Column 10 lands in byte 1 as bit 2.
            for (int x = 0; x < w; ++x)
                if (src[x * 4 + 3] != 0) row[x / 8] |= static_cast<uint8_t>(1u << (x % 8));
        }
        // Swapped in only when complete, so each early return above leaves the mask empty.
        mask.swap(bits);
        maskWidth = w;
        maskHeight = h;
    } else if (!useShape && !mask.empty()) {
        mask.clear();
        // clear alone would keep the memory allocated.
        mask.shrink_to_fit();
        maskWidth = 0;
        maskHeight = 0;
    }
}

int ZelkSpriteShapeTouchDelegate::getPixelTranspart(int x, int y) const {
    if (mask.empty() || x < 0 || x >= maskWidth || y < 0 || y >= maskHeight) return 1;
    // Rows are stored from the top but y counts from the bottom: at height 50, y = 0 reads row 49.
    const int row = maskHeight - y - 1;
    const uint8_t byte = mask[static_cast<std::size_t>(row) * rowBytes(maskWidth) + x / 8];
    return (byte >> (x % 8)) & 1u ? 0 : 1;
}

}  // namespace QuorvelLib
