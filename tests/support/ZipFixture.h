// Writes small zip archives for the tests with minizip's writer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <zip.h>

namespace testsupport {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

inline bool makeZip(const std::string& path, const ZipEntries& entries,
                    int level = Z_DEFAULT_COMPRESSION) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const auto& e : entries) {
        zip_fileinfo info = {};
        // Level 0 picks method 0, which stores the bytes as they are. The last argument turns on
        // zip64 fields for the entry.
        if (zipOpenNewFileInZip64(zf, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  level == 0 ? 0 : Z_DEFLATED, level, 1) != ZIP_OK) {
            ok = false;
            break;
        }
        // An empty entry skips the write but is still opened and closed. After a failed write the
        // entry is closed and the loop goes on, while ok stays false.
        if (!e.second.empty() &&
            zipWriteInFileInZip(zf, e.second.data(), static_cast<unsigned>(e.second.size())) !=
                ZIP_OK)
            ok = false;
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    return ok;
}

}  // namespace testsupport
