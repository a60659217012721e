/*
 * Resolves names through the engine's search paths, keeps the writable folder's layout and carries
 * out file operations on the resolved paths. A name that starts with a slash skips the search, and
 * a relative name the engine cannot find is used as given. Saving and copying share one routine
 * that fills a temporary file and renames it over the target. Saving, copying, moving, renaming
 * and deleting tell the engine afterwards, so that it looks at the files again. The library and
 * cache paths are shared state behind a lock, rebuilt when the engine reports a new writable
 * generation.
 */
#include "quorvel/util/FileManager.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/FileUtils.h"

namespace QuorvelLib {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

size_t lastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

// Anything written or removed may sit under a search path: what the engine
// resolved or read from files is looked at again.
bool changed(bool result) {
    // The argument is evaluated before this body runs, so the engine is told after the disk
    // operation has ended, and also when that operation failed.
    engine::FileUtils::getInstance()->filesChanged();
    return result;
}

// Follows symbolic links, so a link to a folder counts as a folder. An empty path does not.
bool statDir(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// write may take fewer bytes than asked, so the loop goes on from where the last call stopped. A
// call that a signal interrupted is repeated with the same bytes.
bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Writes into a private temporary file beside the target and renames it over
// the target, so readers see either the old or the new content.
template <class Writer>
bool replaceFileWith(const std::string& target, Writer write) {
    size_t sep = target.find_last_of('/');
    std::string dir = sep == std::string::npos ? std::string(".") : target.substr(0, sep);
    std::string base = sep == std::string::npos ? target : target.substr(sep + 1);
    // A target that ends in a slash names no file: "save/" leaves an empty base and is refused.
    if (base.empty()) return false;
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // For "save/a.dat" the pattern is "save/.a.dat.XXXXXX".
    std::string tmpl = dir + "/." + base + ".XXXXXX";
    // mkstemp writes the chosen name back into the pattern, so it needs a writable,
    // zero-terminated copy. The rename and unlink below use that result.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());  // created with 0600
    if (fd < 0) return false;
    // The content is synced before the rename, so the target's name is not given to data that has
    // yet to reach the disk.
    bool ok = write(fd) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is closed even after a failed
    // write. An error from close itself also counts as a failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(name.data(), target.c_str()) == 0;
    if (!ok) ::unlink(name.data());
    return ok;
}

bool replaceFile(const std::string& target, const char* data, size_t length) {
    return replaceFileWith(target, [&](int fd) { return writeAll(fd, data, length); });
}

}  // namespace

std::string FileManager::getFileExt(const std::string& path) {
    size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string FileManager::getFileName(const std::string& path) {
    size_t sep = lastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string FileManager::getFileNameWithoutExt(const std::string& path) {
    std::string rest = path;
    size_t dot = rest.find_last_of('.');
    if (dot != std::string::npos) rest.resize(dot);
    return getFileName(rest);
}

// Trailing separators are dropped first, so "save/slot/" and "save/slot" both give "save". A name
// without a separator, or a folder directly under the root such as "/save", gives an empty text.
std::string FileManager::getParentPath(const std::string& path) {
    std::string p = path;
    while (!p.empty() && isSeparator(p.back())) p.pop_back();
    size_t sep = lastSeparator(p);
    return sep == std::string::npos ? std::string() : p.substr(0, sep);
}

// Works on the resolved path, unlike getParentPath, and does not drop a trailing separator first:
// "/a/b/" gives "/a/b".
std::string FileManager::getFileDir(const std::string& path) {
    std::string full = getFullPath(path);
    size_t sep = lastSeparator(full);
    return sep == std::string::npos ? std::string("./") : full.substr(0, sep);
}

std::string FileManager::tryGetAbsPath(const std::string& name) { return getFullPath(name); }

std::string FileManager::getFullPath(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

bool FileManager::isFileExist(const std::string& name) {
    // The engine resolves a relative name itself, through the names it keeps.
    return !name.empty() && engine::FileUtils::getInstance()->isFileExist(name);
}

bool FileManager::isDirExist(const std::string& path) { return statDir(getFullPath(path)); }

bool FileManager::makeDir(const std::string& path) {
    if (path.empty()) return false;
    if (statDir(path)) return true;
    std::string parent = getParentPath(path);
    // Missing parents are made from the top down by recursion: for "a/b/c" with only "a" present,
    // "a/b" is made first. An empty parent ends the recursion.
    if (!parent.empty() && !statDir(parent) && !makeDir(parent)) return false;
    if (::mkdir(path.c_str(), 0775) == 0) return true;
    // Another thread or process may have made the folder since the test above. That is a success,
    // but a plain file of the same name is not.
    return errno == EEXIST && statDir(path);
}

namespace {

// Makes the folder when missing and gives it with a trailing separator.
std::string withFolder(const std::string& dir) {
    FileManager::makeDir(dir);
    return dir + "/";
}

// A folder text ending with "/", made when missing: one stat when it is there.
void ensureFolder(const std::string& folder) {
    if (statDir(folder)) return;
    engine::FileUtils::getInstance()->getWritablePath();  // made as the engine makes it
    FileManager::makeDir(folder.substr(0, folder.size() - 1));
}

// The writable folder's layout, kept between calls: built again only when
// the writable folder is set anew.
class KeptFolders {
public:
    static KeptFolders& shared() {
        static KeptFolders kept;
        return kept;
    }
    // Made when missing; copied out under the lock, as any thread may ask.
    void libraryInto(std::string& out) { copyOut(false, out); }
    void cacheInto(std::string& out) { copyOut(true, out); }

private:
    void copyOut(bool cache, std::string& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The generation is read before the path. If the writable folder is set anew in between,
        // the older number is stored with the newer path, and the next call simply builds both
        // texts again.
        const std::uint64_t generation = files->writableGeneration();
        if (!built_ || generation_ != generation) {
            const std::string writable = files->getWritablePath();
            library_.assign(writable).append("/Library/");
            cache_.assign(library_).append("Cache/");
            generation_ = generation;
            built_ = true;
        }
        const std::string& folder = cache ? cache_ : library_;
        ensureFolder(folder);
        out.assign(folder);
    }

    std::mutex mutex_;
    bool built_ = false;
    std::uint64_t generation_ = 0;
    std::string library_;
    std::string cache_;
};

}  // namespace

std::string FileManager::getDocumentPath() {
    return withFolder(engine::FileUtils::getInstance()->getWritablePath() + "/Documents");
}

void FileManager::cachePathInto(std::string& out) { KeptFolders::shared().cacheInto(out); }

void FileManager::pathInCacheInto(std::string_view sub, std::string& out) {
    cachePathInto(out);
    // out already ends with a slash here, so the sub "maps" gives a path ending in
    // "/Library/Cache/maps/". ensureFolder relies on the final slash, as it cuts the last
    // character before making the folder.
    out.append(sub).append(1, '/');
    ensureFolder(out);
}

std::string FileManager::getLibraryPath() {
    std::string out;
    KeptFolders::shared().libraryInto(out);
    return out;
}

std::string FileManager::getCachePath() {
    std::string out;
    cachePathInto(out);
    return out;
}

std::string FileManager::getPathInDocument(const std::string& sub) {
    return withFolder(getDocumentPath() + sub);
}

std::string FileManager::getPathInLibrary(const std::string& sub) {
    return withFolder(getLibraryPath() + sub);
}

std::string FileManager::getPathInCache(const std::string& sub) {
    std::string out;
    pathInCacheInto(sub, out);
    return out;
}

bool FileManager::readFileBytes(const std::string& name, std::vector<unsigned char>& out) {
    // Cleared before the name is tested, so that a refused empty name does not leave the caller's
    // earlier bytes in out.
    out.clear();
    if (name.empty()) return false;
    return engine::FileUtils::getInstance()->getFileData(getFullPath(name), out);
}

std::string FileManager::getFileAsString(const std::string& name) {
    std::vector<unsigned char> bytes;
    // An empty file has no bytes to point at, not even for strnlen.
    if (!readFileBytes(name, bytes) || bytes.empty()) return std::string();
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    // The text ends at the first zero byte or at the end of the file, whichever comes first: the
    // bytes 'a', 'b', 0, 'c' give "ab".
    size_t len = strnlen(begin, bytes.size());
    return std::string(begin, len);
}

unsigned char* FileManager::getFileAsBinary(const std::string& name, int* size) {
    if (size) *size = 0;
    if (name.empty()) return nullptr;
    FILE* f = fopen(getFullPath(name).c_str(), "rb");
    if (!f) return nullptr;
    struct stat st;
    // The size is reported as an int and one more byte is allocated for the terminator, so the
    // length must stay below INT_MAX. Folders and devices are refused.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= INT_MAX) {
        fclose(f);
        return nullptr;
    }
    size_t length = static_cast<size_t>(st.st_size);
    unsigned char* buffer = new unsigned char[length + 1];
    size_t got = fread(buffer, 1, length, f);
    fclose(f);
    // The file may have become shorter since fstat, so the terminator and the reported size follow
    // the bytes really read.
    buffer[got] = 0;
    if (size) *size = static_cast<int>(got);
    return buffer;
}

bool FileManager::saveFileWithString(const std::string& path, const char* data, size_t length) {
    if (!data) return false;
    if (length == 0) length = strlen(data);
    return changed(replaceFile(getFullPath(path), data, length));
}

bool FileManager::copyFile(const std::string& from, const std::string& to) {
    FILE* in = fopen(getFullPath(from).c_str(), "rb");
    if (!in) {
        printf("the file1 can not open\n");
        return false;
    }
    // Tells a failing source from a failing target, so that the message after the copy is printed
    // only for the latter.
    bool readOk = true;
    bool ok = replaceFileWith(getFullPath(to), [&](int fd) {
        char block[1024];
        size_t n;
        while ((n = fread(block, 1, sizeof block, in)) > 0)
            if (!writeAll(fd, block, n)) return false;
        // fread gives 0 both at the end of the file and on an error. Returning false for an error
        // makes replaceFileWith drop the temporary file, so a partly read source does not replace
        // the target.
        readOk = !ferror(in);
        return readOk;
    });
    fclose(in);
    if (!ok && readOk) printf("the new file can not open\n");
    return changed(ok);
}

// rename replaces an existing target file. It fails when the two paths lie on different file
// systems, and no copy is tried then.
bool FileManager::moveFile(const std::string& from, const std::string& to) {
    return changed(::rename(getFullPath(from).c_str(), getFullPath(to).c_str()) == 0);
}

bool FileManager::renameFile(const std::string& path, const std::string& newName) {
    // Only the last part of newName counts, so the file stays in its folder: "/s/a.dat" renamed to
    // "x/b.dat" becomes "/s/b.dat".
    std::string target = getFileDir(path) + "/" + getFileName(newName);
    return changed(::rename(getFullPath(path).c_str(), target.c_str()) == 0);
}

bool FileManager::deleteFile(const std::string& path) {
    std::string full = getFullPath(path);
    struct stat st;
    // lstat looks at a symbolic link itself, so a link to a folder can be removed here while the
    // folder it points to stays.
    if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return changed(::unlink(full.c_str()) == 0);
}

bool FileManager::deleteDir(const std::string& path) {
    std::string full = getFullPath(path);
    if (!statDir(full)) return false;
    // rmdir takes only an empty folder. One that still has entries is left as it is and the result
    // is false.
    return changed(::rmdir(full.c_str()) == 0);
}

}  // namespace QuorvelLib
