#include "screens/account/UpdatePackage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include "engine/Log.h"
#include "engine/WorkerQueue.h"
#include "quorvel/base/ClientObserver.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Archive.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/Zipper.h"

namespace ferv {

namespace {

// The release key's public half; its private half never leaves the build
// host that signs packages.
const unsigned char kBuiltInKey[UpdatePackage::kPublicKeyBytes] = {
    0xf3, 0x60, 0xab, 0x14, 0x4d, 0xe8, 0x74, 0x02, 0xfb, 0xe0, 0xe6, 0x15, 0x9f, 0x6c, 0xf7, 0x99,
    0xea, 0xd3, 0xa2, 0x56, 0x53, 0x68, 0x2e, 0x2c, 0xb4, 0x00, 0x3c, 0xfd, 0x7d, 0x47, 0xf2, 0x4a};

std::string& testKey() {
    static std::string key;
    return key;
}

bool readWhole(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Unix "version made by" and a link in the upper half of the attributes.
bool isLinkEntry(const unz_file_info64& info) {
    const unsigned long mode = (info.external_fa >> 16) & 0170000u;
    return (info.version >> 8) == 3 && mode == 0120000u;
}

}  // namespace

std::string UpdatePackage::datasFolder() {
    std::string folder = QuorvelLib::FileManager::getPathInLibrary("datas");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string UpdatePackage::packExtension(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = path.find("://");
    // The host is no path segment: "http://a.zip" names no file.
    if (scheme != std::string::npos) {
        const std::size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    const std::size_t slash = path.rfind('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string::npos) return std::string();
    const std::string ext = lower(segment.substr(dot + 1));
    return ext == "zip" || ext == "apk" || ext == "ipa" ? ext : std::string();
}

void UpdatePackage::setTrustedKeyForTesting(const std::string& rawPublicKey) {
    testKey() = rawPublicKey;
}

bool UpdatePackage::signatureMatches(const unsigned char* data, std::size_t length,
                                     const unsigned char* signature) {
    const std::string& test = testKey();
    const unsigned char* key = test.size() == kPublicKeyBytes
                                   ? reinterpret_cast<const unsigned char*>(test.data())
                                   : kBuiltInKey;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, kPublicKeyBytes),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!pkey || !ctx) return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), signature, kSignatureBytes, data, length) == 1;
}

void UpdatePackage::discard(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + ".tmp").c_str());
}

bool UpdatePackage::verifyFile(const std::string& path, int32_t packSize) {
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (packSize <= 0 || static_cast<std::size_t>(packSize) <= kTrailerBytes) {
        why = "its announced size is not usable";
    } else if (!readWhole(path, bytes)) {
        why = "it cannot be read";
    } else if (bytes.size() != static_cast<std::size_t>(packSize)) {
        why = "its length differs from the announced size";
    } else {
        const std::size_t body = bytes.size() - kTrailerBytes;
        if (std::memcmp(bytes.data() + body, kTrailerMagic, kMagicBytes) != 0)
            why = "it carries no signature";
        else if (!signatureMatches(bytes.data(), body, bytes.data() + body + kMagicBytes))
            why = "its signature does not match";
        else if (::truncate(path.c_str(), static_cast<off_t>(body)) != 0)
            why = "its signature could not be cut off";
    }
    if (why == nullptr) return true;
    engine::log("update: the package %s is refused: %s",
                QuorvelLib::FileManager::getFileName(path).c_str(), why);
    discard(path);
    return false;
}

bool UpdatePackage::checkArchive(const std::string& path, bool* fixScript) {
    if (fixScript) *fixScript = false;
    unzFile zf = unzOpen64(path.c_str());
    if (zf == nullptr) return false;
    std::set<std::string> names;
    unsigned long long declared = 0;
    bool ok = true;
    int rc = unzGoToFirstFile(zf);
    while (ok && rc == UNZ_OK) {
        unz_file_info64 info;
        char raw[4096];
        if (unzGetCurrentFileInfo64(zf, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        const std::string stored(raw, strnlen(raw, sizeof raw));
        std::string name = QuorvelLib::Zipper::safeEntryName(stored);
        while (!name.empty() && name.back() == '/') name.pop_back();
        declared += info.uncompressed_size;
        if (name.empty() || isLinkEntry(info) || !names.insert(name).second ||
            declared > QuorvelLib::Zipper::getSizeLimit()) {
            engine::log("update: an archive entry is refused; nothing of the archive is used");
            ok = false;
            break;
        }
        if (fixScript && name == kFixScript) *fixScript = true;
        rc = unzGoToNextFile(zf);
    }
    if (ok && rc != UNZ_END_OF_LIST_OF_FILE) ok = false;
    unzClose(zf);
    return ok;
}

bool UpdatePackage::installArchive(const std::string& path, int32_t packSize, bool* fixScript) {
    if (fixScript) *fixScript = false;
    if (!verifyFile(path, packSize)) return false;
    bool script = false;
    if (!checkArchive(path, &script) || !QuorvelLib::unZip(path.c_str(), datasFolder().c_str())) {
        engine::log("update: the archive %s did not unpack in full; it is deleted",
                    QuorvelLib::FileManager::getFileName(path).c_str());
        discard(path);
        return false;
    }
    if (fixScript) *fixScript = script;
    return true;
}

void UpdatePackage::verifyFileAsync(const std::string& path, int32_t packSize,
                                    std::function<void(bool verified)> done) {
    auto verified = std::make_shared<bool>(false);
    engine::WorkerQueue::getInstance()->enqueue(
        [path, packSize, verified] { *verified = verifyFile(path, packSize); },
        [verified, done = std::move(done)] {
            if (done) done(*verified);
        });
}

void UpdatePackage::installArchiveAsync(const std::string& path, int32_t packSize,
                                        std::function<void(bool installed, bool fixScript)> done) {
    struct Outcome {
        bool installed = false;
        bool fixScript = false;
    };
    auto outcome = std::make_shared<Outcome>();
    engine::WorkerQueue::getInstance()->enqueue(
        [path, packSize, outcome] {
            outcome->installed = installArchive(path, packSize, &outcome->fixScript);
        },
        [outcome, done = std::move(done)] {
            if (done) done(outcome->installed, outcome->fixScript);
        });
}

void UpdatePackage::runFixScript() {
    const std::string path = datasFolder() + "/" + kFixScript;
    std::vector<unsigned char> bytes;
    if (!readWhole(path, bytes)) return;
    const std::string source(bytes.begin(), bytes.end());
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(source.c_str(), nullptr, nullptr);
    QuorvelLib::ClientObserver::current()->hotFixScriptRun(kFixScript);
}

}  // namespace ferv
