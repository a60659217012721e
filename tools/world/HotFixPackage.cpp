#include "tools/world/HotFixPackage.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <zip.h>

namespace world {

namespace {

constexpr const char* kScriptEntry = "res/fix.script";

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

std::string HotFixPackage::publicKey() const { return signer_.publicKey(); }

std::string HotFixPackage::build(const std::string& script, const std::string& scratch,
                                 int32_t time, const std::string& release) const {
    if (!writeZip(scratch, script)) return "";
    std::ifstream in(scratch, std::ios::binary);
    std::stringstream zip;
    zip << in.rdbuf();
    in.close();
    std::remove(scratch.c_str());
    const std::string body = zip.str();
    if (body.empty()) return "";
    return signer_.sign(body, testserver::PackageSigner::kHotFix, time, release);
}

}  // namespace world
