// The picture decoders, shared by the PNG and JPEG targets: the bytes decoded
// as a picture file, then as a downloaded picture (the lower size cap). A
// decoded picture must hold exactly its pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/Image.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

inline void decodePicture(const char* reader, const uint8_t* data, size_t size, uint64_t budget) {
    for (int cap : {engine::Image::kMaxSide, engine::Image::getDownloadedMaxSide()}) {
        engine::Image image;
        bool decoded = false;
        {
            MemoryWatch watch(reader, budget);
            decoded = image.initWithImageData(data, size, cap);
        }
        if (!decoded) continue;
        const size_t expected = static_cast<size_t>(image.getWidth()) *
                                static_cast<size_t>(image.getHeight()) *
                                static_cast<size_t>(image.getChannels());
        if (image.getWidth() > cap || image.getHeight() > cap || image.getDataLen() != expected) {
            std::fprintf(stderr, "%s: a %dx%d picture of %d channels holds %zu bytes\n", reader,
                         image.getWidth(), image.getHeight(), image.getChannels(),
                         image.getDataLen());
            std::abort();
        }
    }
}

}  // namespace fuzz
