#pragma once
// Base64 blocks and MD5 digests over caller buffers.
namespace QuorvelLib {

class Crypto {
public:
    // Base64 with a line feed after every 72 characters and one at the end.
    // out is zero-filled over outLength and receives at most outLength - 1
    // characters; returns the number copied.
    static int encodeBase64(const unsigned char* data, int length, char* out, int outLength);
    // Characters outside the alphabet are skipped; at most outLength - 1 bytes
    // are copied into the zero-filled out. Returns the number copied.
    static int decodeBase64(const char* text, unsigned char* out, int outLength);
    // The 16-byte digest into out.
    static void MD5(const void* data, unsigned long length, unsigned char out[16]);
};

}  // namespace QuorvelLib
