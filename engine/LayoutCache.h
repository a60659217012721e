// Parsed layout files kept by the file they came from, so that a nested
// layout or a layout read for every row or card is parsed once. An entry
// is used while the file keeps the identity it had when read (device,
// inode, size, change times) and nothing was installed since; when that
// identity cannot tell a rewrite apart (the file changed within the
// timestamps' granularity of the read), only the same bytes count. The
// least recently used entry goes when the cache is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

namespace engine {

struct LayoutDocument;

// What stat says of a file, and whether that is enough to tell it changed.
struct FileStamp : FileInfo {
    // Of FileUtils' files when the stamp was taken, before the bytes it goes
    // with were read.
    std::uint64_t generation = 0;
    // The file's last change is old enough that a rewrite now would show in
    // its times.
    bool settled = false;

    // An invalid stamp (size -1) when the path is not a regular file.
    static FileStamp of(const std::string& path);
    // Of what a stat saw, taken at that files generation.
    static FileStamp of(const FileInfo& info, std::uint64_t generation);
    bool sameFile(const FileStamp& other) const;
};

class LayoutCache {
public:
    static constexpr std::size_t kEntries = 64;

    static LayoutCache& shared();

    // The document under this key when its file has not changed by its
    // stamp alone; null when the bytes must be looked at.
    std::shared_ptr<LayoutDocument> findUnchanged(const std::string& key, const FileStamp& stamp);
    // The document parsed under this key from exactly these bytes; null when
    // there is none. A hit takes the newer stamp.
    std::shared_ptr<LayoutDocument> find(const std::string& key,
                                         const std::vector<unsigned char>& bytes,
                                         const FileStamp& stamp);
    void store(const std::string& key, std::vector<unsigned char> bytes,
               std::shared_ptr<LayoutDocument> document, const FileStamp& stamp);
    void clear();
    std::size_t size() const;

private:
    struct Entry {
        std::string key;
        std::vector<unsigned char> bytes;
        std::shared_ptr<LayoutDocument> document;
        FileStamp stamp;
    };

    // The entry under key, dropped when files were installed since it was
    // read; end() when there is none.
    std::list<Entry>::iterator entryLocked(const std::string& key);

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace engine
