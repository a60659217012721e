#include "engine/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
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
    searchPaths_.clear();
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = root.empty() ? startDirectory() : withSlash(root);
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
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = path.empty() ? defaultWritablePath() : withSlash(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths) searchPaths_.push_back(withSlash(p));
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
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::searchPathToDir(const std::string& path) const {
    if (isAbsolutePath(path)) return path;
    return root_ + path;
}

std::string FileUtils::resolveLocked(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;
    for (const std::string& sp : searchPaths_) {
        std::string candidate = searchPathToDir(sp) + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = root_ + filename;
    if (isRegularFile(candidate)) return candidate;
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolveLocked(filename);
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(fullPathForFilename(path));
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
    std::string full = fullPathForFilename(path);
    if (!isRegularFile(full)) return false;
    std::ifstream in(full, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // One read of the size the file has now; a file that grows meanwhile is
    // read to its end.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(out.data()), size);
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (in.bad() || got > out.size()) {
        out.clear();
        return false;
    }
    out.resize(got);
    if (got == static_cast<std::size_t>(size) && in.peek() != std::char_traits<char>::eof()) {
        out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data;
    if (!getFileData(path, data)) return "";
    return std::string(data.begin(), data.end());
}

}  // namespace engine
