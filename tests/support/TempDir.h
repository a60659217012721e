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
    // Writes bytes to path() + relative, making the folders on the way.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    std::string makeDir(const std::string& relative) const;

private:
    std::string path_;
};

// Whole-file helpers for fixtures.
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readFile(const std::string& path);

}  // namespace testsupport
