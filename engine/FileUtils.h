#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// What the stat that found a file saw of it; size -1 when none was found.
struct FileInfo {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool valid() const { return size >= 0; }
    // A regular file's; an invalid one for anything else or nothing.
    static FileInfo of(const std::string& path);
};

// Resolves resource names against an ordered list of search paths and reads
// whole files. Packaged resources are plain files under the resource root;
// the writable folder is where the application may create files.
//
// Relative search paths are taken relative to the resource root; the root
// itself is always tried after the listed paths, so names such as
// "res/sounds/a.mp3" keep resolving when the list names only sub-folders.
// Nothing here changes the process's working directory.
//
// Where a name was found is remembered until the search paths change or
// filesChanged() is called (whatever installs, writes or removes files under
// a search path calls it), as long as the file is still there; a missing
// name is looked for every time.
//
// Safe to call from the texture loader thread: the path lists are guarded.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Back to the start-up state: resource root = the current directory at
    // start-up, no extra search paths, writable path from the environment.
    void reset();

    // The folder that relative search paths and names are taken from.
    // Stored with a trailing "/".
    void setDefaultResourceRootPath(const std::string& root);
    std::string getDefaultResourceRootPath() const;

    // The writable folder; always ends with "/". Created when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Moves on whenever the writable folder may have been set anew (also on
    // reset), so a path kept from getWritablePath() is known to be stale.
    std::uint64_t writableGeneration() const {
        return writableGeneration_.load(std::memory_order_acquire);
    }

    // Each stored entry ends with "/". Empty entries stand for the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);

    // First search path holding a regular file of that name wins; the root
    // comes last. An absolute name is returned unchanged. "" when no search
    // path has the file.
    std::string fullPathForFilename(const std::string& filename) const;
    // The same, and what the one look that confirmed the file saw of it (an
    // absolute name is looked at too), so a caller needs no stat of its own.
    std::string fullPathForFilename(const std::string& filename, FileInfo& info) const;
    // The same into full, whose room is reused; false (and "" in full) when
    // no search path has the file. info, when given, is told as above.
    bool fullPathInto(const std::string& filename, std::string& full,
                      FileInfo* info = nullptr) const;

    // Forgets every resolved name and moves filesGeneration() on, so that
    // what was read from files before is looked at again.
    void filesChanged();
    std::uint64_t filesGeneration() const { return generation_.load(std::memory_order_acquire); }

    bool isAbsolutePath(const std::string& path) const;
    // A relative path is resolved first; only regular files count.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole-file reads of resolved names. getFileData clears out and
    // answers false when the file cannot be read.
    bool getFileData(const std::string& path, std::vector<unsigned char>& out) const;
    // Whole file as bytes in a string (zero bytes kept); "" when unreadable.
    std::string getStringFromFile(const std::string& path) const;

private:
    FileUtils();
    // The first candidate holding a regular file, left in candidate_ too.
    bool resolveLocked(const std::string& filename, std::string* full, FileInfo* info) const;
    bool lookUp(const std::string& filename, std::string* full, FileInfo* info) const;
    std::string searchPathToDir(const std::string& path) const;
    void forgetResolvedLocked();

    static constexpr std::size_t kResolvedEntries = 4096;

    mutable std::mutex mutex_;
    std::string root_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;  // as given, each ending with "/"
    // name -> the full path it was found at
    mutable std::unordered_map<std::string, std::string> resolved_;
    mutable std::string candidate_;  // guarded by mutex_
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<std::uint64_t> writableGeneration_{0};
};

}  // namespace engine
