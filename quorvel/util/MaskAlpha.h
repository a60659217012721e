#pragma once
// Pictures stored as a PNG mask plus a JPEG colour image in one file (the
// picture path followed by "bin"):
//   offset 0: mask length L1 (4 bytes, little-endian)
//   offset 4: colour length L2 (4 bytes, little-endian)
//   offset 8: L1 bytes of mask, then L2 bytes of colour image.
// The colour image takes the mask's bytes as its alpha channel.
#include <cstddef>
#include <string>

#include "engine/Image.h"

namespace QuorvelLib {

// The lengths are checked against the bytes given before anything is read;
// false (and out left empty or unchanged) for a damaged container or an
// image that does not decode.
bool decodeMaskedPicture(const unsigned char* bytes, std::size_t length, engine::Image& out);
// Reads the container file through the resource search paths.
bool loadMaskedPicture(const std::string& path, engine::Image& out);
// The container's file name for a picture path.
std::string maskedPicturePath(const std::string& picturePath);

}  // namespace QuorvelLib
