/*
 * Turns a container of mask and colour image into one picture with alpha. loadMaskedPicture reads
 * the bytes and hands them to decodeMaskedPicture, which checks the lengths, decodes the colour
 * image, binds the mask if there is one, and only then moves the result to the caller.
 */
#include "quorvel/util/MaskAlpha.h"

#include <cstdint>
#include <vector>

#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"

namespace QuorvelLib {

bool decodeMaskedPicture(const unsigned char* bytes, std::size_t length, engine::Image& out) {
  if (!bytes || length < 8) return false;
  uint64_t maskLength = readUnsignedIntPc(bytes, 0);
  uint64_t colourLength = readUnsignedIntPc(bytes, 4);
  // The sum is made in 64 bits, so two huge lengths cannot wrap round and pass. With 100 bytes and
  // a mask of 30, a colour length of 62 just fits and 63 is refused.
  if (8 + maskLength + colourLength > static_cast<uint64_t>(length)) return false;
  engine::Image colour;
  if (!colour.initWithImageData(bytes + 8 + maskLength, static_cast<std::size_t>(colourLength))) return false;
  // A mask length of 0 is valid and leaves the colour image as decoded.
  if (maskLength > 0) {
    engine::Image mask;
    if (!mask.initWithImageData(bytes + 8, static_cast<std::size_t>(maskLength))) return false;
    if (!colour.bindMaskAlpha(mask)) return false;
    colour.setPremultipliedAlpha(true);
  }
  out = std::move(colour);
  return true;
}

bool loadMaskedPicture(const std::string& path, engine::Image& out) {
  std::vector<unsigned char> bytes;
  if (!FileManager::readFileBytes(path, bytes)) return false;
  return decodeMaskedPicture(bytes.data(), bytes.size(), out);
}

std::string maskedPicturePath(const std::string& picturePath) { return picturePath + "bin"; }

}  // namespace QuorvelLib
