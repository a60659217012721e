/*
 * Opens a zip archive by path or descriptor and writes its entries out as files and folders. One
 * archive is held at a time: an open call closes the previous one, and extraction fails when none
 * is held. UnzipFileTo extracts into a temporary folder beside the target, places the result and
 * removes the temporary folder; UnzipFileInto runs the same extraction straight into the caller's
 * folder. Once extraction has run, both tell FileUtils that files changed, even if it failed.
 */
#include "quorvel/util/Zipper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include "engine/FileUtils.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/ZipDescriptor.h"

namespace QuorvelLib {

// Shared by all Zipper objects: 1 GiB unless setSizeLimit changes it. extractInto reads it at each
// chunk.
uint64_t Zipper::s_sizeLimit = 1024ull * 1024ull * 1024ull;

namespace {

const size_t kChunk = 4096;
// More entries than any pack of ours holds; a bomb of empty files stops here.
const long kMaxEntries = 200000;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void removeTree(const std::string& path) {
    // FTW_DEPTH visits a folder's contents before the folder, which remove needs empty; FTW_PHYS
    // removes a symbolic link itself instead of walking what it points to.
    if (!path.empty()) nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool isRealDir(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link to a folder does not count as a folder.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Creates the folders of rel below base one by one, refusing to pass through
// anything that is not a real folder (a symbolic link could lead outside).
bool makeDirsBelow(const std::string& base, const std::string& rel) {
    std::string cur = base;
    auto parts = split(rel.c_str(), '/');
    for (const std::string& part : *parts) {
        // Empty parts, as in "a//b" or "a/", name no folder.
        if (part.empty()) continue;
        cur += "/" + part;
        if (isRealDir(cur)) continue;
        if (pathExists(cur)) return false;
        // mkdir also fails when the folder has appeared since the check, which is no error here.
        if (::mkdir(cur.c_str(), 0775) != 0 && !isRealDir(cur)) return false;
    }
    return true;
}

// "a/b/c.txt" gives "a/b"; a name with no slash gives "", for which makeDirsBelow creates nothing.
std::string parentOf(const std::string& rel) {
    size_t sep = rel.find_last_of('/');
    return sep == std::string::npos ? std::string() : rel.substr(0, sep);
}

// Moves every file of staging into target, folders created on the way.
bool moveInto(const std::string& staging, const std::string& target, const std::string& rel,
              bool overwrite) {
    std::string from = rel.empty() ? staging : staging + "/" + rel;
    // Names are gathered before the loop because it renames entries out of this folder, and so
    // that no directory handle stays open during the recursion.
    std::vector<std::string> names;
    if (DIR* dir = opendir(from.c_str())) {
        while (struct dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(dir);
    } else {
        return false;
    }
    for (const std::string& n : names) {
        std::string childRel = rel.empty() ? n : rel + "/" + n;
        std::string src = staging + "/" + childRel;
        std::string dst = target + "/" + childRel;
        if (isRealDir(src)) {
            // A folder the target lacks moves over whole, in one step.
            if (!pathExists(dst) && ::rename(src.c_str(), dst.c_str()) == 0) continue;
            if (!makeDirsBelow(target, childRel)) return false;
            if (!moveInto(staging, target, childRel, overwrite)) return false;
            continue;
        }
        // A folder where a file must go fails the move. With overwrite off, a file already in the
        // target stays and the staged one is left behind.
        if (pathExists(dst)) {
            if (isRealDir(dst)) return false;
            if (!overwrite) continue;
        }
        if (::rename(src.c_str(), dst.c_str()) != 0) return false;
    }
    return true;
}

bool isEmptyDir(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    bool empty = true;
    while (struct dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

// Puts what staging holds into target. An empty target is replaced by the
// staging folder itself, in one step and with the target's permissions;
// otherwise the files move over one by one.
bool placeStaged(const std::string& staging, const std::string& target, bool overwrite) {
    struct stat st;
    // mkdtemp makes the staging folder with mode 0700, so it is given the target's mode before it
    // takes the target's place. If a step here fails, moveInto does the work.
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && isEmptyDir(target) &&
        ::chmod(staging.c_str(), st.st_mode & 07777) == 0 &&
        ::rename(staging.c_str(), target.c_str()) == 0)
        return true;
    return moveInto(staging, target, std::string(), overwrite);
}

}  // namespace

Zipper::Zipper() : m_zipFile(nullptr) {}

Zipper::~Zipper() { UnzipCloseFile(); }

void Zipper::setSizeLimit(uint64_t bytes) { s_sizeLimit = bytes; }
uint64_t Zipper::getSizeLimit() { return s_sizeLimit; }

bool Zipper::adopt(void* archive) {
    unzFile zf = static_cast<unzFile>(archive);
    if (!zf) return false;
    unz_global_info64 info;
    if (unzGetGlobalInfo64(zf, &info) != UNZ_OK) {
        unzClose(zf);
        return false;
    }
    m_zipFile = zf;
    return true;
}

bool Zipper::UnzipOpenFile(const std::string& path) {
    UnzipCloseFile();
    return adopt(unzOpen64(path.c_str()));
}

bool Zipper::UnzipOpenDescriptor(int fd, uint64_t length) {
    UnzipCloseFile();
    return adopt(openZipDescriptor(fd, length));
}

bool Zipper::UnzipFileInto(const std::string& folder) {
    if (!m_zipFile || !isRealDir(folder)) return false;
    // No staging here: files written before a failure stay in folder for the caller to deal with.
    const bool ok = extractInto(folder);
    engine::FileUtils::getInstance()->filesChanged();
    return ok;
}

bool Zipper::UnzipOpenFile(const std::string& path, const std::string& password) {
    bool ok = UnzipOpenFile(path);
    // Set after the open, which clears any earlier password through UnzipCloseFile.
    m_password = password;
    return ok;
}

bool Zipper::UnzipCloseFile() {
    // Cleared even with no archive held, so a password does not carry over to the next one.
    m_password.clear();
    if (!m_zipFile) return true;
    int rc = unzClose(static_cast<unzFile>(m_zipFile));
    m_zipFile = nullptr;
    return rc == UNZ_OK;
}

std::string Zipper::safeEntryName(const std::string& stored) {
    std::string name = stored;
    // Done before the checks, so "..\x" is seen as "../x" and refused, while "a\b.txt" becomes
    // "a/b.txt".
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty() || name[0] == '/') return std::string();
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return std::string();
    auto parts = split(name.c_str(), '/');
    for (const std::string& part : *parts) {
        if (part == "..") return std::string();
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative where
        // char is signed.
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20) return std::string();
    }
    return name;
}

bool Zipper::extractInto(const std::string& staging) {
    unzFile zf = static_cast<unzFile>(m_zipFile);
    uint64_t written = 0;
    std::vector<char> chunk(kChunk);
    long entries = 0;
    int rc = unzGoToFirstFile(zf);
    if (rc == UNZ_END_OF_LIST_OF_FILE) return true;
    while (rc == UNZ_OK) {
        // Folders and skipped names count too.
        if (++entries > kMaxEntries) return false;
        // Opened before the name is judged, so an entry that cannot be opened fails the extraction
        // even if its name would be skipped.
        if (m_password.empty() ? unzOpenCurrentFile(zf) != UNZ_OK
                               : unzOpenCurrentFilePassword(zf, m_password.c_str()) != UNZ_OK)
            return false;
        unz_file_info64 info;
        char rawName[4096];
        if (unzGetCurrentFileInfo64(zf, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            unzCloseCurrentFile(zf);
            return false;
        }
        // minizip adds no closing zero when the name fills the buffer, so the length is bounded
        // here.
        std::string stored(rawName, strnlen(rawName, sizeof rawName));
        std::string name = safeEntryName(stored);
        bool isDir = !stored.empty() && (stored.back() == '/' || stored.back() == '\\');
        bool ok = true;
        if (!name.empty()) {
            std::string target = staging + "/" + name;
            if (isDir) {
                ok = makeDirsBelow(staging, name);
            } else if (!makeDirsBelow(staging, parentOf(name)) || isRealDir(target)) {
                // A file of the archive is where a folder must go, or the
                // other way round: the entry cannot be written.
                ok = false;
            } else if (FILE* out = fopen(target.c_str(), "wb")) {
                int n;
                while ((n = unzReadCurrentFile(zf, chunk.data(),
                                               static_cast<unsigned>(chunk.size()))) > 0) {
                    // Counted over all entries and checked before the write: the chunk that passes
                    // the limit is not written, and a total exactly at the limit is accepted.
                    written += static_cast<uint64_t>(n);
                    if (written > s_sizeLimit || fwrite(chunk.data(), 1, static_cast<size_t>(n),
                                                        out) != static_cast<size_t>(n)) {
                        ok = false;
                        break;
                    }
                }
                if (n < 0) ok = false;
                // Buffered data may reach the disk only here, so a full disk can first show at the
                // close.
                if (fclose(out) != 0) ok = false;
            } else {
                ok = false;
            }
        }
        // Closing checks the entry's CRC once all of it was read.
        if (unzCloseCurrentFile(zf) != UNZ_OK && !name.empty() && !isDir) ok = false;
        if (!ok) return false;
        rc = unzGoToNextFile(zf);
    }
    return rc == UNZ_END_OF_LIST_OF_FILE;
}

bool Zipper::UnzipFileTo(const std::string& folder, bool overwrite) {
    if (!m_zipFile) return false;
    std::string target = folder;
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (!FileManager::makeDir(target)) return false;
    std::string parent = FileManager::getParentPath(target);
    // Beside the target because rename cannot cross file systems. Parent "/data" and name "pack"
    // give "/data/.pack.unzip-XXXXXX".
    std::string tmpl = (parent.empty() ? std::string(".") : parent) + "/." +
                       FileManager::getFileName(target) + ".unzip-XXXXXX";
    // mkdtemp writes the final name into its argument, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> stagingName(tmpl.begin(), tmpl.end());
    stagingName.push_back('\0');
    if (!mkdtemp(stagingName.data())) return false;
    std::string staging = stagingName.data();
    bool ok = extractInto(staging) && placeStaged(staging, target, overwrite);
    // After a whole-folder rename the staging path is gone and this finds nothing; otherwise it
    // removes what was not moved.
    removeTree(staging);
    engine::FileUtils::getInstance()->filesChanged();
    return ok;
}

}  // namespace QuorvelLib
