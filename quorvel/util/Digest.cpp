/*
 * Computes MD5 text and handles texts whose last 32 characters are such a digest. The keyed and
 * keyless families work alike: extra text is inserted into the body, the result is hashed and the
 * hash is appended; a check cuts the tag off and computes it again. The inserted text goes only
 * into the hash, not into the stored body.
 */
#include "quorvel/util/Digest.h"

#include <vector>

#include "quorvel/util/Crypto.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"

namespace QuorvelLib {

namespace {

const size_t kTagLength = 32;
// Characters sampled for the keyless salt, and the sample whose byte value
// picks where the salt goes.
const size_t kSaltSamples = 8;
const size_t kPositionSample = 3;

}  // namespace

std::string getMd5(const std::string& s) {
    unsigned char digest[16];
    Crypto::MD5(s.data(), s.size(), digest);
    return byteToString(digest, 16);
}

// A readable file of size 0 gives the digest of no bytes, while a missing or unreadable one gives
// an empty text, so callers can tell them apart.
std::string getFileMd5(const char* path) {
    if (!path || !FileManager::isFileExist(path)) return std::string();
    int size = 0;
    unsigned char* bytes = FileManager::getFileAsBinary(path, &size);
    if (!bytes) return std::string();
    unsigned char digest[16];
    Crypto::MD5(bytes, static_cast<unsigned long>(size), digest);
    delete[] bytes;
    return byteToString(digest, 16);
}

// Removes the tag without comparing it: 40 characters leave 8, and 32 or fewer leave an empty
// text.
std::string cutMd5(const std::string& s) {
    return s.size() < kTagLength ? std::string() : s.substr(0, s.size() - kTagLength);
}

std::string loadFileAndCutMd5(const char* path) {
    return cutMd5(FileManager::getFileAsString(path ? path : ""));
}

std::string getTailMd5FromFile(const char* path) {
    std::string text = FileManager::getFileAsString(path ? path : "");
    return text.size() < kTagLength ? std::string() : text.substr(text.size() - kTagLength);
}

JSONNODE loadJsonMd5File(const char* path) {
    std::string body = loadFileAndCutMd5(path);
    return body.empty() ? nullptr : JsonNode::parse(body);
}

std::string getMd5(const std::string& s, const std::string& key, int position) {
    size_t p = 0;
    if (!s.empty()) {
        // Wraps any position into the text. For five characters 7 becomes 2, and -1 leaves
        // remainder -1 and then becomes 4, so "abcde" with key "K" is hashed as "abcdKe". The
        // signed type is needed to get that negative remainder.
        long long m = static_cast<long long>(position) % static_cast<long long>(s.size());
        if (m < 0) m += static_cast<long long>(s.size());
        p = static_cast<size_t>(m);
    }
    return getMd5(s.substr(0, p) + key + s.substr(p));
}

std::string getStringWithMd5(const std::string& s, const std::string& key, int position) {
    return s + getMd5(s, key, position);
}

std::string saveStringWithMd5(const std::string& s, const std::string& key, int position,
                              const char* path) {
    std::string text = getStringWithMd5(s, key, position);
    if (path) FileManager::saveFileWithString(path, text.c_str(), text.size());
    return text;
}

bool checkStringMd5IsValid(const std::string& s, const std::string& key, int position) {
    if (s.size() < kTagLength) return false;
    // The position wraps on the length of the body without its tag, just as it did when the tag
    // was made.
    std::string body = s.substr(0, s.size() - kTagLength);
    return s.compare(body.size(), kTagLength, getMd5(body, key, position)) == 0;
}

bool checkFileMd5IsValid(const char* path, const std::string& key, int position) {
    return checkStringMd5IsValid(FileManager::getFileAsString(path ? path : ""), key, position);
}

std::string getStringDefaultMd5(const std::string& s) {
    if (s.empty()) return getMd5(s);
    // With 20 characters the step is 2 and the salt takes indexes 0, 2 and so on up to 14. Below 8
    // characters the step is 0 and the first character is taken eight times.
    size_t step = s.size() / kSaltSamples;
    std::string salt;
    for (size_t i = 0; i < kSaltSamples; ++i) salt += s[i * step];
    // The cast keeps bytes above 127 from turning negative. In a 20-character text a sampled 'A'
    // is 65, past the end, so the salt goes in at 10; in a 300-character text it goes in at 65.
    size_t pos = static_cast<unsigned char>(salt[kPositionSample]);
    if (pos >= s.size()) pos = s.size() / 2;
    if (pos > s.size() - 1) pos = s.size() - 1;
    return getMd5(s.substr(0, pos) + salt + s.substr(pos));
}

std::string appendStringDefaultMd5(const std::string& s) { return s + getStringDefaultMd5(s); }

bool checkStringDefaultMd5IsValid(const std::string& s) {
    if (s.size() < kTagLength) return false;
    std::string body = s.substr(0, s.size() - kTagLength);
    return s.compare(body.size(), kTagLength, getStringDefaultMd5(body)) == 0;
}

bool checkFileDefaultMd5IsValid(const char* path) {
    return checkStringDefaultMd5IsValid(FileManager::getFileAsString(path ? path : ""));
}

std::string base64Encode(std::string& s) {
    // Sized like the scratch buffer in Crypto::encodeBase64, so nothing is cut off before the line
    // feeds are dropped.
    int cap = static_cast<int>((s.size() / 3 + 2) * 4);
    cap += cap / 72 + 4;
    std::vector<char> out(static_cast<size_t>(cap));
    int n = Crypto::encodeBase64(reinterpret_cast<const unsigned char*>(s.data()),
                                 static_cast<int>(s.size()), out.data(), cap);
    std::string text;
    text.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (out[static_cast<size_t>(i)] != '\n') text += out[static_cast<size_t>(i)];
    return text;
}

std::string base64Decode(std::string& s) {
    // The spare 4 covers an incomplete last group and the final byte that decodeBase64 leaves
    // zero.
    int cap = static_cast<int>(s.size() / 4 * 3 + 4);
    std::vector<unsigned char> out(static_cast<size_t>(cap));
    int n = Crypto::decodeBase64(s.c_str(), out.data(), cap);
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

}  // namespace QuorvelLib
