#include "tools/world/HotFixPackage.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <openssl/evp.h>
#include <zip.h>

namespace world {

namespace {

constexpr const char* kScriptEntry = "res/fix.script";
constexpr const char* kSignatureMark = "KVPKSIG1";

bool writeZip(const std::string& path, const std::string& script) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zf == nullptr) return false;
    zip_fileinfo info = {};
    bool ok = zipOpenNewFileInZip64(zf, kScriptEntry, &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    if (ok && !script.empty())
        ok = zipWriteInFileInZip(zf, script.data(), static_cast<unsigned>(script.size())) == ZIP_OK;
    if (ok) ok = zipCloseFileInZip(zf) == ZIP_OK;
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

}  // namespace

struct HotFixPackage::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

HotFixPackage::HotFixPackage() : key_(std::make_unique<Key>()) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (ctx != nullptr && EVP_PKEY_keygen_init(ctx) == 1) EVP_PKEY_keygen(ctx, &key_->pkey);
    EVP_PKEY_CTX_free(ctx);
}

HotFixPackage::~HotFixPackage() = default;

std::string HotFixPackage::publicKey() const {
    std::string raw(32, '\0');
    size_t length = raw.size();
    if (key_->pkey == nullptr ||
        EVP_PKEY_get_raw_public_key(key_->pkey, reinterpret_cast<unsigned char*>(&raw[0]),
                                    &length) != 1)
        return "";
    raw.resize(length);
    return raw;
}

std::string HotFixPackage::build(const std::string& script, const std::string& scratch) const {
    if (key_->pkey == nullptr || !writeZip(scratch, script)) return "";
    std::ifstream in(scratch, std::ios::binary);
    std::stringstream zip;
    zip << in.rdbuf();
    in.close();
    std::remove(scratch.c_str());
    const std::string body = zip.str();
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok =
        ctx != nullptr && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_->pkey) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(&signature[0]), &length,
                       reinterpret_cast<const unsigned char*>(body.data()), body.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok || body.empty()) return "";
    return body + kSignatureMark + signature;
}

}  // namespace world
