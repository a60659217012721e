/*
 * Each public function sets up a zlib stream and hands it to pump with a step and the matching end
 * function. pump collects output until zlib reports the end of the stream, and failures come out
 * as exceptions.
 */
#include "quorvel/util/Compression.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace QuorvelLib {

namespace {
const size_t kChunk = 32768;

std::string failure(const char* prefix, int code, const z_stream& zs) {
    std::string text = prefix;
    text += std::to_string(code);
    text += ") ";
    if (zs.msg) text += zs.msg;
    return text;
}

// Runs a set-up stream over its whole input, one chunk of output at a time,
// and ends it; a stream that stops short of its end throws with zlib's reason.
template <class Step>
std::string pump(z_stream& zs, const std::string& s, Step step, int (*end)(z_streamp),
                 const char* prefix) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    zs.avail_in = static_cast<uInt>(s.size());
    std::string out;
    char chunk[kChunk];
    int ret;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        ret = step(&zs);
        // total_out counts all output so far, so the difference is what this round put in chunk.
        // For 40000 bytes of output in full chunks, the first round appends 32768 and the second
        // 7232.
        if (out.size() < zs.total_out) out.append(chunk, zs.total_out - out.size());
    } while (ret == Z_OK);
    // The text is built while the stream is still set up, and end runs before the throw so that
    // zlib's memory is released on both paths. Cut-off input lands here too: inflate can make no
    // more progress and returns Z_BUF_ERROR.
    std::string error = ret == Z_STREAM_END ? std::string() : failure(prefix, ret, zs);
    end(&zs);
    if (ret != Z_STREAM_END) throw std::runtime_error(error);
    return out;
}
}  // namespace

std::string compress_string(const std::string& s, int level) {
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, level) != Z_OK)
        throw std::runtime_error("deflateInit failed while compressing.");
    return pump(
        zs, s, [](z_streamp z) { return deflate(z, Z_FINISH); }, deflateEnd,
        "Exception during zlib compression: (");
}

std::string decompress_string(const std::string& s) {
    z_stream zs;
    // Null allocator fields make zlib use its own default allocation, and inflateInit also reads
    // next_in and avail_in.
    memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK)
        throw std::runtime_error("inflateInit failed while decompressing.");
    return pump(
        zs, s, [](z_streamp z) { return inflate(z, 0); }, inflateEnd,
        "Exception during zlib decompression: (");
}

}  // namespace QuorvelLib
