// The one temporary-folder fixture of every test, and whole-file helpers.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes away. path() ends with "/".
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full path of a name inside the folder: `dir / "out/a.txt"`.
    std::string operator/(const std::string& relative) const { return path_ + relative; }
    // Writes bytes to path() + relative, making the folders on the way.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    std::string makeDir(const std::string& relative) const;

private:
    std::string path_;
};

// Whole-file helpers for fixtures. The text forms carry any bytes; they only
// spare the caller a conversion. Reading a missing file gives nothing.
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readFile(const std::string& path);
void writeText(const std::string& path, const std::string& bytes);
std::string readText(const std::string& path);
// True when something (file, folder or link) has that name.
bool exists(const std::string& path);
bool isDir(const std::string& path);

}  // namespace testsupport
