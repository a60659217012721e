// JPEG decoding, through the picture reader every texture goes through.
#include <algorithm>
#include <cstdint>

#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Rows are kept only as the data decodes into them, and a multi-scan
    // picture's coefficients only as far as its data could fill them.
    const uint64_t pictureBound = std::min<uint64_t>(
        2048ull * (size + 1), 3ull * engine::Image::kMaxSide * engine::Image::kMaxSide);
    fuzz::decodePicture("JPEG decoder", data, size, pictureBound + 8 * 1024 * 1024);
    return 0;
}
