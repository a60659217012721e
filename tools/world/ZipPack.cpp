/*
 * Builds a zip by way of a scratch file: writeZip stores the entries through minizip, then
 * zipBytes reads the file back into a string and deletes it.
 */
#include "tools/world/ZipPack.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <zip.h>

namespace world {

namespace {

bool writeZip(const std::string& path, const ZipEntries& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zf == nullptr) return false;
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info = {};
        ok = zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        if (ok && !bytes.empty())
            ok = zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                 ZIP_OK;
        if (ok) ok = zipCloseFileInZip(zf) == ZIP_OK;
        if (!ok) break;
    }
    // Runs even after a failed entry, to release the handle; its own result counts because closing
    // writes the central directory.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

}  // namespace

std::string zipBytes(const ZipEntries& entries, const std::string& scratch) {
    const bool written = writeZip(scratch, entries);
    std::string body;
    if (written) {
        std::ifstream in(scratch, std::ios::binary);
        std::stringstream zip;
        zip << in.rdbuf();
        body = zip.str();
    }
    // Reached on failure too, so a partial archive is not left behind.
    std::remove(scratch.c_str());
    return body;
}

}  // namespace world
