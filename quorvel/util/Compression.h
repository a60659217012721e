#pragma once
// Whole-string deflate and inflate in the zlib stream format.
#include <string>

namespace QuorvelLib {

// Both raise std::runtime_error when zlib cannot set up or finish the stream.
std::string compress_string(const std::string& s, int level);
std::string decompress_string(const std::string& s);

}  // namespace QuorvelLib
