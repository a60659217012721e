/*
 * Wraps POSIX file calls for tests: an object whose lifetime bounds a directory, and free
 * functions that write, read and probe the paths built with its / operator.
 */
#pragma once
// A private temporary folder per test, removed with everything in it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace utiltest {

class TempDir {
public:
    TempDir() {
        // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X
        // characters.
        char tmpl[] = "/tmp/kv-util-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
    }
    ~TempDir() { nftw(path_.c_str(), &TempDir::removeOne, 16, FTW_DEPTH | FTW_PHYS); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    // Called with the contents of a folder before the folder itself because of FTW_DEPTH, as
    // remove fails on a folder that is not empty. FTW_PHYS keeps the walk from following symbolic
    // links.
    static int removeOne(const char* p, const struct stat*, int, struct FTW*) {
        return ::remove(p);
    }
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// lstat does not follow links, so a dangling link counts as existing; isDir follows them.
inline bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

inline bool isDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace utiltest
