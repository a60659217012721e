#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGB or RGBA rows, top row first, no padding.
// Decoding never trusts the input: truncated or garbage bytes leave the
// image empty and say why in getLastError().
class Image {
public:
    enum class Format { Unknown, Png, Jpeg, Raw };

    // Largest width and height a picture may declare; a larger header is
    // refused before any pixel memory is taken. Pictures that come from a
    // download are held to the lower cap of setDownloadedMaxSide().
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = static_cast<long long>(kMaxSide) * kMaxSide;
    static constexpr int kDefaultDownloadedMaxSide = 2048;
    static void setDownloadedMaxSide(int side);
    static int getDownloadedMaxSide();

    Image() = default;

    // The format is told by the leading bytes (PNG or JPEG signature). A
    // picture wider or taller than maxSide (at most kMaxSide) is refused, and
    // so is one whose declared size its data could not fill.
    bool initWithImageData(const unsigned char* data, std::size_t length, int maxSide = kMaxSide);
    // Reads through the file utilities (search paths apply).
    bool initWithImageFile(const std::string& path, int maxSide = kMaxSide);
    // Copies width*height*channels bytes; channels 3 or 4.
    bool initWithRawData(const unsigned char* data, std::size_t length, int width, int height,
                         int channels, bool premultipliedAlpha = false);

    // The mask's byte per pixel becomes this image's alpha channel: the
    // green byte of an RGBA mask, the red byte of an RGB one. A mask of
    // other dimensions is refused and nothing changes.
    bool bindMaskAlpha(const Image& mask);

    bool isValid() const { return width_ > 0 && height_ > 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getChannels() const { return channels_; }
    bool hasAlpha() const { return channels_ == 4; }
    bool isPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool value) { premultiplied_ = value; }
    Format getFormat() const { return format_; }
    const std::vector<unsigned char>& getData() const { return data_; }
    std::size_t getDataLen() const { return data_.size(); }
    const std::string& getLastError() const { return error_; }

    static Format detectFormat(const unsigned char* data, std::size_t length);

private:
    void clear();
    bool fail(const std::string& why);
    bool decodePng(const unsigned char* data, std::size_t length, int maxSide);
    bool decodeJpeg(const unsigned char* data, std::size_t length, int maxSide);

    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    bool premultiplied_ = false;
    Format format_ = Format::Unknown;
    std::vector<unsigned char> data_;
    std::string error_;
};

}  // namespace engine
