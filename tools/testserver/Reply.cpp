/*
 * Builds two special reply bodies in memory: a fixed malformed record and a gzip stream made in
 * one pass.
 */
#include "tools/testserver/Reply.h"

#include <stdexcept>

#include <zlib.h>

namespace testserver {

std::string garbageBytes() {
    // Field 1 of type string, then a length of 0x7fffff00 bytes that never come.
    return std::string("\x0b\x00\x01\x7f\xff\xff\x00garbage", 14);
}

std::string gzipBytes(const std::string& raw) {
    z_stream stream{};
    // Adding 16 to the window bits selects the gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(raw.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so the stream is freed before the throw.
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

}  // namespace testserver
