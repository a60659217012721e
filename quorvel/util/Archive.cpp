/*
 * Both overloads resolve the folder, create it and leave the unpacking to extract. The file
 * overload deletes the archive once it is unpacked; the byte overload first spools its input to a
 * temporary file, because the extractor is opened by path.
 */
#include "quorvel/util/Archive.h"

#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "quorvel/util/FileManager.h"
#include "quorvel/util/Zipper.h"

namespace QuorvelLib {

namespace {

bool extract(const std::string& zipPath, const std::string& folder) {
    Zipper zipper;
    if (!zipper.UnzipOpenFile(zipPath)) return false;
    bool ok = zipper.UnzipFileTo(folder, true);
    // The close call stands first so that it runs even after a failed extraction; a failed close
    // also makes the result false.
    return zipper.UnzipCloseFile() && ok;
}

}  // namespace

bool unZip(const char* zipPath, const char* folder) {
    if (!zipPath || !folder) return false;
    std::string target = FileManager::getFullPath(folder);
    if (!FileManager::makeDir(target)) return false;
    std::string archive = FileManager::getFullPath(zipPath);
    if (!extract(archive, target)) return false;
    ::unlink(archive.c_str());
    return true;
}

bool unZip(const char* bytes, int length, const char* folder) {
    if (!bytes || length <= 0 || !folder) return false;
    std::string target = FileManager::getFullPath(folder);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (!FileManager::makeDir(target)) return false;
    // The folder must exist by now, as the temporary file is created in it. mkstemp replaces the
    // X's in place, so name then holds the real path.
    std::string tmpl = target + "/.unzip-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    const char* p = bytes;
    size_t left = static_cast<size_t>(length);
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked, so p and left advance by n until nothing remains.
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
    if (ok) ok = extract(name.data(), target);
    ::unlink(name.data());
    return ok;
}

}  // namespace QuorvelLib
