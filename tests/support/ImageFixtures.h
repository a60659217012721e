#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// Real PNG and JPEG bytes made with libpng and libjpeg, so decoding tests
// read what a real file holds.

// channels: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA; rows top first.
std::vector<unsigned char> encodePng(int width, int height, int channels,
                                     const std::vector<unsigned char>& pixels);
// RGB rows top first; a progressive picture is written in several scans.
std::vector<unsigned char> encodeJpeg(int width, int height, const std::vector<unsigned char>& rgb,
                                      int quality = 95, bool progressive = false);
// One colour repeated over width*height pixels of `channels` bytes.
std::vector<unsigned char> solidPixels(int width, int height, int channels, uint8_t r, uint8_t g,
                                       uint8_t b, uint8_t a = 255);
// The picture-with-mask container: two little-endian lengths, the PNG mask,
// then the JPEG colour picture.
std::vector<unsigned char> maskedPictureContainer(const std::vector<unsigned char>& maskPng,
                                                  const std::vector<unsigned char>& colourJpeg);

}  // namespace testsupport
