// PNG decoding, through the picture reader every texture goes through.
#include <algorithm>
#include <cstdint>

#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Deflate packs at most 1032 bytes into one, and a 1-bit grey pixel comes
    // out as four bytes; no picture is larger than the cap allows.
    const uint64_t pictureBound = std::min<uint64_t>(
        1032ull * 32ull * (size + 1), 4ull * engine::Image::kMaxSide * engine::Image::kMaxSide);
    fuzz::decodePicture("PNG decoder", data, size, pictureBound + 2 * 1024 * 1024);
    return 0;
}
