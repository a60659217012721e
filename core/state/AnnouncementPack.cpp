/*
 * Turns a zip pack held in memory into files in a cache folder, with the checks done before
 * anything is unpacked. The folder name is tested first because it is joined into paths as it
 * stands; the pack then goes to a temporary file, since the zip reader opens by path, and its
 * entry names are walked before extraction. Each refusal after that file is written also removes
 * it.
 */
#include "core/state/AnnouncementPack.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>
#include <unzip.h>

#include "engine/Log.h"
#include "quorvel/util/Archive.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/Zipper.h"

namespace ferv {

namespace {

// Explicit ASCII ranges do not depend on the locale, and they turn down spaces, backslashes and
// every byte of a non-ASCII UTF-8 character.
bool isSafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Writes the pack to a private file in folder; "" when it cannot.
std::string writeTemporary(const std::string& folder, const std::string& pack) {
    // The folder must end with a separator, as the file name is appended directly.
    std::string pattern = folder + ".pack-XXXXXX";
    // mkstemp overwrites the six X's in place, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return std::string();
    const char* p = pack.data();
    size_t left = pack.size();
    bool ok = true;
    while (left > 0) {
        // One write may take only part of the data: if 4096 of 10000 bytes go out, the pointer
        // advances by 4096 and 5904 remain for the next round.
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Closing can report a write error that was delayed until then, so it counts as a failure too.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(name.data());
        return std::string();
    }
    return std::string(name.data());
}

// Whether the archive opens and every entry name stays inside its folder.
// The extraction skips such names on its own; a pack that holds one is not
// one of ours, so none of it is taken.
bool entriesStayInside(const std::string& archive, std::string& why) {
    unzFile zip = unzOpen64(archive.c_str());
    if (zip == nullptr) {
        why = "not a zip archive";
        return false;
    }
    bool inside = true;
    int rc = unzGoToFirstFile(zip);
    while (rc == UNZ_OK) {
        unz_file_info64 info;
        char raw[4096];
        if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            why = "an unreadable entry";
            inside = false;
            break;
        }
        // The name is zero-terminated only when it is shorter than the buffer, so the length
        // search is bounded.
        const std::string stored(raw, strnlen(raw, sizeof raw));
        if (QuorvelLib::Zipper::safeEntryName(stored).empty()) {
            why = "an entry name outside its folder";
            inside = false;
            break;
        }
        rc = unzGoToNextFile(zip);
    }
    // The loop also ends on a read error; only the end-of-list code shows that the whole directory
    // was walked.
    if (inside && rc != UNZ_END_OF_LIST_OF_FILE) {
        why = "a damaged directory";
        inside = false;
    }
    unzClose(zip);
    return inside;
}

}  // namespace

bool AnnouncementPack::isSafeFolder(const std::string& ccbPath) {
    if (ccbPath.empty()) return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses. "a/b" leaves start at 4, past its size of 3,
    // and passes.
    while (start <= ccbPath.size()) {
        size_t end = ccbPath.find('/', start);
        if (end == std::string::npos) end = ccbPath.size();
        const std::string part = ccbPath.substr(start, end - start);
        if (part.empty() || part == "..") return false;
        for (char c : part)
            if (!isSafeChar(c)) return false;
        start = end + 1;
    }
    return true;
}

std::string AnnouncementPack::folderOf(const std::string& ccbPath) {
    // Does no checking of its own; isSafeFolder has to have accepted the path.
    return QuorvelLib::FileManager::getPathInCache(kRootFolder) + ccbPath + "/";
}

bool AnnouncementPack::extract(int32_t id, const std::string& ccbPath, const std::string& pack) {
    if (!isSafeFolder(ccbPath)) {
        engine::log("announcement %d: the pack folder name is not a plain relative path; refused",
                    static_cast<int>(id));
        return false;
    }
    const std::string root = QuorvelLib::FileManager::getPathInCache(kRootFolder);
    const std::string archive = writeTemporary(root, pack);
    if (archive.empty()) {
        engine::log("announcement %d: the pack cannot be written to the cache",
                    static_cast<int>(id));
        return false;
    }
    std::string why;
    if (!entriesStayInside(archive, why)) {
        ::unlink(archive.c_str());
        engine::log("announcement %d: the pack holds %s; refused", static_cast<int>(id),
                    why.c_str());
        return false;
    }
    const std::string folder = root + ccbPath;
    // Asked before extraction, because afterwards a folder made for this pack could not be told
    // from an older one.
    const bool existed = QuorvelLib::FileManager::isDirExist(folder);
    // The archive is removed on success and kept on failure.
    if (!QuorvelLib::unZip(archive.c_str(), folder.c_str())) {
        ::unlink(archive.c_str());
        // A folder made only for this pack goes again; it is empty.
        if (!existed) QuorvelLib::FileManager::deleteDir(folder);
        engine::log("announcement %d: the pack does not extract; refused", static_cast<int>(id));
        return false;
    }
    return true;
}

}  // namespace ferv
