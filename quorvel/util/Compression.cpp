#include "quorvel/util/Compression.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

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
}  // namespace

std::string compress_string(const std::string& s, int level) {
  z_stream zs;
  memset(&zs, 0, sizeof zs);
  if (deflateInit(&zs, level) != Z_OK) throw std::runtime_error("deflateInit failed while compressing.");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
  zs.avail_in = static_cast<uInt>(s.size());
  std::string out;
  char chunk[kChunk];
  int ret;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    ret = deflate(&zs, Z_FINISH);
    if (out.size() < zs.total_out) out.append(chunk, zs.total_out - out.size());
  } while (ret == Z_OK);
  std::string error = ret == Z_STREAM_END ? std::string() : failure("Exception during zlib compression: (", ret, zs);
  deflateEnd(&zs);
  if (ret != Z_STREAM_END) throw std::runtime_error(error);
  return out;
}

std::string decompress_string(const std::string& s) {
  z_stream zs;
  memset(&zs, 0, sizeof zs);
  if (inflateInit(&zs) != Z_OK) throw std::runtime_error("inflateInit failed while decompressing.");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
  zs.avail_in = static_cast<uInt>(s.size());
  std::string out;
  char chunk[kChunk];
  int ret;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    ret = inflate(&zs, 0);
    if (out.size() < zs.total_out) out.append(chunk, zs.total_out - out.size());
  } while (ret == Z_OK);
  std::string error = ret == Z_STREAM_END ? std::string() : failure("Exception during zlib decompression: (", ret, zs);
  inflateEnd(&zs);
  if (ret != Z_STREAM_END) throw std::runtime_error(error);
  return out;
}

}  // namespace QuorvelLib
