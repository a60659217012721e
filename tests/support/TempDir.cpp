/*
 * Gives tests a private folder on disk and whole-file reads and writes. The TempDir constructor
 * creates the folder and the destructor deletes it; its write methods prefix the folder's path and
 * pass the bytes to the free writeFile. The text helpers convert and go through the byte versions,
 * so there is one path for writing and one for reading.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kvtest-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated buffer.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(fs::path(path_), ec);
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    return write(relative, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::string TempDir::write(const std::string& relative,
                           const std::vector<unsigned char>& bytes) const {
    std::string full = path_ + relative;
    writeFile(full, bytes);
    return full;
}

std::string TempDir::makeDir(const std::string& relative) const {
    std::string full = path_ + relative;
    fs::create_directories(fs::path(full));
    // Ends with one added slash only if missing: "out" and "out/" give the same result.
    if (full.back() != '/') full += '/';
    return full;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    fs::path p(path);
    // A bare file name has no parent to create. Existing folders are no error.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> readFile(const std::string& path) {
    // A file that cannot be opened leaves the stream failed, so the iterators meet at once and the
    // result is empty.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& bytes) {
    writeFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::string readText(const std::string& path) {
    std::vector<unsigned char> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

bool exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as existing.
    return fs::exists(fs::symlink_status(fs::path(path), ec));
}

bool isDir(const std::string& path) {
    std::error_code ec;
    // This one follows links, and an error gives false.
    return fs::is_directory(fs::path(path), ec);
}

}  // namespace testsupport
