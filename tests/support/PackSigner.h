// Signs update packages for the tests with a key made for the run: the
// package is the body, "KVPKSIG1" and the Ed25519 signature of the body.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <openssl/evp.h>

namespace testsupport {

class PackSigner {
public:
    PackSigner() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY* key = nullptr;
        if (ctx != nullptr && EVP_PKEY_keygen_init(ctx) == 1) EVP_PKEY_keygen(ctx, &key);
        EVP_PKEY_CTX_free(ctx);
        key_.reset(key);
    }

    // The 32 bytes of the public key.
    std::string publicKey() const {
        std::string raw(32, '\0');
        std::size_t length = raw.size();
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(&raw[0]), &length);
        raw.resize(length);
        return raw;
    }

    std::string signature(const std::string& body) const {
        std::string sig(64, '\0');
        std::size_t length = sig.size();
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(&sig[0]), &length,
                       reinterpret_cast<const unsigned char*>(body.data()), body.size());
        return sig;
    }

    std::string sign(const std::string& body) const { return body + "KVPKSIG1" + signature(body); }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
};

}  // namespace testsupport
