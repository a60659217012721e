#include "engine/FileUtils.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// One stat call: a screen's entry asks this for every candidate of every
// picture and layout it names.
bool isRegularFile(const std::string& path, FileInfo* found = nullptr) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (found) {
        auto ns = [](const struct timespec& t) {
            return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
        };
        found->device = static_cast<std::uint64_t>(info.st_dev);
        found->inode = static_cast<std::uint64_t>(info.st_ino);
        found->size = static_cast<std::int64_t>(info.st_size);
        found->modifiedNs = ns(info.st_mtim);
        found->changedNs = ns(info.st_ctim);
    }
    return true;
}

}  // namespace

FileInfo FileInfo::of(const std::string& path) {
    FileInfo info;
    isRegularFile(path, &info);
    return info;
}

namespace {

// Reads into out from `at` on: to its size, then whatever the file grew by
// meanwhile. False on a read error.
bool readToEnd(int fd, std::vector<unsigned char>& out, std::size_t at) {
    while (at < out.size()) {
        const ssize_t got = ::read(fd, out.data() + at, out.size() - at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            out.resize(at);
            return true;
        }
        at += static_cast<std::size_t>(got);
    }
    unsigned char more[4096];
    for (;;) {
        const ssize_t got = ::read(fd, more, sizeof more);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.insert(out.end(), more, more + got);
    }
}

std::string startDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("./") : withSlash(cwd.string());
}

std::string defaultWritablePath() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return withSlash((tmp / "kickvale").string());
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = startDirectory();
    writablePath_ = defaultWritablePath();
    writableGeneration_.fetch_add(1, std::memory_order_acq_rel);
    searchPaths_.clear();
    forgetResolvedLocked();
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = root.empty() ? startDirectory() : withSlash(root);
    forgetResolvedLocked();
}

void FileUtils::filesChanged() {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetResolvedLocked();
}

void FileUtils::forgetResolvedLocked() {
    resolved_.clear();
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_;
    }
    // One stat when the folder is there already, as it is after the first call.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::error_code ec;
        fs::create_directories(fs::path(path), ec);
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = path.empty() ? defaultWritablePath() : withSlash(path);
    writableGeneration_.fetch_add(1, std::memory_order_acq_rel);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths) searchPaths_.push_back(withSlash(p));
    forgetResolvedLocked();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string entry = withSlash(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), entry);
    else
        searchPaths_.push_back(entry);
    forgetResolvedLocked();
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::searchPathToDir(const std::string& path) const {
    if (isAbsolutePath(path)) return path;
    return root_ + path;
}

bool FileUtils::resolveLocked(const std::string& filename, std::string* full,
                              FileInfo* info) const {
    // The candidates are built in one kept buffer: a missing picture is
    // looked for at each use.
    std::string& candidate = candidate_;
    for (const std::string& sp : searchPaths_) {
        if (isAbsolutePath(sp))
            candidate.assign(sp);
        else
            candidate.assign(root_).append(sp);
        candidate.append(filename);
        if (isRegularFile(candidate, info)) {
            if (full) full->assign(candidate);
            return true;
        }
    }
    candidate.assign(root_).append(filename);
    if (!isRegularFile(candidate, info)) return false;
    if (full) full->assign(candidate);
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string full;
    lookUp(filename, &full, nullptr);
    return full;
}

std::string FileUtils::fullPathForFilename(const std::string& filename, FileInfo& info) const {
    info = FileInfo();
    std::string full;
    lookUp(filename, &full, &info);
    return full;
}

bool FileUtils::fullPathInto(const std::string& filename, std::string& full, FileInfo* info) const {
    if (info) *info = FileInfo();
    return lookUp(filename, &full, info);
}

bool FileUtils::lookUp(const std::string& filename, std::string* full, FileInfo* info) const {
    if (full) full->clear();
    if (filename.empty()) return false;
    if (isAbsolutePath(filename)) {
        if (info) isRegularFile(filename, info);
        if (full) full->assign(filename);
        return true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto kept = resolved_.find(filename);
    // One look at the kept file instead of one per search path; a name that
    // was missing is looked for again, so a file written since is found.
    if (kept != resolved_.end() && isRegularFile(kept->second, info)) {
        if (full) full->assign(kept->second);
        return true;
    }
    if (!resolveLocked(filename, nullptr, info)) {
        if (kept != resolved_.end()) resolved_.erase(kept);
        return false;
    }
    // Starting over keeps the bound without bookkeeping; a screen names far
    // fewer files than this.
    if (resolved_.size() >= kResolvedEntries) resolved_.clear();
    const std::string& found = resolved_[filename] = candidate_;
    if (full) full->assign(found);
    return true;
}

bool FileUtils::isFileExist(const std::string& path) const {
    // A relative name resolves only to a regular file.
    return isAbsolutePath(path) ? isRegularFile(path) : lookUp(path, nullptr, nullptr);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    if (isAbsolutePath(path)) return fs::is_directory(fs::path(path), ec);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& sp : searchPaths_) {
        if (fs::is_directory(fs::path(searchPathToDir(sp) + path), ec)) return true;
    }
    return fs::is_directory(fs::path(root_ + path), ec);
}

bool FileUtils::getFileData(const std::string& path, std::vector<unsigned char>& out) const {
    out.clear();
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return false;
    // An absolute name may be anything: the open does not wait on a pipe or
    // take a terminal, and only a regular file is read (no regular file
    // blocks, so the flag changes nothing else).
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // One read of the size the file has now; a file that grows meanwhile
        // is read to its end.
        out.resize(static_cast<std::size_t>(info.st_size));
        ok = readToEnd(fd, out, 0);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data;
    if (!getFileData(path, data)) return "";
    return std::string(data.begin(), data.end());
}

}  // namespace engine
