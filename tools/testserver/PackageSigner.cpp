/*
 * Signs package bodies with an Ed25519 key generated for each signer object. sign builds a
 * fixed-size statement about the body, signs that statement instead of the body itself, and
 * appends both to the body. A failure in key generation or signing comes out as an empty string.
 */
#include "tools/testserver/PackageSigner.h"

#include <openssl/evp.h>

namespace testserver {

struct PackageSigner::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

// A failed step leaves pkey null, which publicKey and signature check for.
PackageSigner::PackageSigner() : key_(std::make_unique<Key>()) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (ctx != nullptr && EVP_PKEY_keygen_init(ctx) == 1) EVP_PKEY_keygen(ctx, &key_->pkey);
    EVP_PKEY_CTX_free(ctx);
}

// Defined here because unique_ptr needs the complete Key type to delete it.
PackageSigner::~PackageSigner() = default;

std::string PackageSigner::publicKey() const {
    std::string raw(32, '\0');
    size_t length = raw.size();
    if (key_->pkey == nullptr ||
        EVP_PKEY_get_raw_public_key(key_->pkey, reinterpret_cast<unsigned char*>(&raw[0]),
                                    &length) != 1)
        return "";
    raw.resize(length);
    return raw;
}

// Lays out 64 bytes: 8 of tag, 1 of kind, 3 zeros, 4 of number, 16 of release and 32 of SHA-256
// digest. A reader finds the fields by offset, so widths and order must stay.
std::string PackageSigner::statement(const std::string& body, Kind kind, int32_t number,
                                     const std::string& release) {
    std::string out = "KVPKSIG2";
    out += static_cast<char>(kind);
    out.append(3, '\0');
    const auto n = static_cast<uint32_t>(number);
    // Most significant byte first: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xffu);
    // Longer names are cut to 16 bytes and shorter ones padded with zeros; a 16-byte name has no
    // zero after it.
    std::string name = release.substr(0, 16);
    name.resize(16, '\0');
    out += name;
    unsigned char digest[32] = {};
    unsigned int length = 0;
    EVP_Digest(body.data(), body.size(), digest, &length, EVP_sha256(), nullptr);
    out.append(reinterpret_cast<const char*>(digest), sizeof digest);
    return out;
}

std::string PackageSigner::signature(const std::string& bytes) const {
    if (key_->pkey == nullptr) return "";
    std::string sig(64, '\0');
    size_t length = sig.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, hence the null argument, and signs in one call.
    const bool ok =
        ctx != nullptr && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_->pkey) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(&sig[0]), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok && length == 64 ? sig : std::string();
}

std::string PackageSigner::sign(const std::string& body, Kind kind, int32_t number,
                                const std::string& release) const {
    const std::string said = statement(body, kind, number, release);
    const std::string sig = signature(said);
    if (sig.empty()) return "";
    // The result is 128 bytes longer than the body: 64 of statement, then 64 of signature.
    return body + said + sig;
}

}  // namespace testserver
