/*
 * Wraps libb64 and OpenSSL for callers that bring their own buffers. The base64 functions convert
 * into a scratch vector sized for the whole result and then copy what fits, so a small out
 * shortens the result.
 */
#include "quorvel/util/Crypto.h"

#include <cstring>
#include <vector>

#include <openssl/evp.h>

extern "C" {
#include <b64/cdecode.h>
#include <b64/cencode.h>
}

namespace QuorvelLib {

int Crypto::encodeBase64(const unsigned char* data, int length, char* out, int outLength) {
    if (!out || outLength <= 0) return 0;
    memset(out, 0, static_cast<size_t>(outLength));
    // Null data or a negative length is encoded as no input, which still yields the closing line
    // feed.
    if (!data || length < 0) length = 0;
    // Four characters per three bytes, a line feed per 72 characters, and the end.
    size_t cap = (static_cast<size_t>(length) / 3 + 2) * 4;
    cap += cap / 72 + 4;
    std::vector<char> coded(cap);
    base64_encodestate state;
    base64_init_encodestate(&state);
    int n = base64_encode_block(reinterpret_cast<const char*>(data), length, coded.data(), &state);
    n += base64_encode_blockend(coded.data() + n, &state);
    // The last byte of out stays zero as a terminator: with outLength 5, at most 4 characters are
    // copied.
    int copy = n < outLength - 1 ? n : outLength - 1;
    memcpy(out, coded.data(), static_cast<size_t>(copy));
    return copy;
}

int Crypto::decodeBase64(const char* text, unsigned char* out, int outLength) {
    if (!out || outLength <= 0) return 0;
    memset(out, 0, static_cast<size_t>(outLength));
    if (!text) return 0;
    size_t len = strlen(text);
    std::vector<char> plain(len / 4 * 3 + 4);
    base64_decodestate state;
    base64_init_decodestate(&state);
    int n = base64_decode_block(text, static_cast<int>(len), plain.data(), &state);
    int copy = n < outLength - 1 ? n : outLength - 1;
    if (copy > 0) memcpy(out, plain.data(), static_cast<size_t>(copy));
    return copy < 0 ? 0 : copy;
}

void Crypto::MD5(const void* data, unsigned long length, unsigned char out[16]) {
    unsigned int size = 16;
    // Null data is hashed as zero bytes of input, whatever length says.
    EVP_Digest(data ? data : "", data ? length : 0, out, &size, EVP_md5(), nullptr);
}

}  // namespace QuorvelLib
