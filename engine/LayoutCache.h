// Parsed layout files kept by the file they came from, so that a nested
// layout or a layout read for every row or card is parsed once. An entry
// is used only while the file still holds the same bytes; the least
// recently used entry goes when the cache is full.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct LayoutDocument;

class LayoutCache {
public:
    static constexpr std::size_t kEntries = 64;

    static LayoutCache& shared();

    // The document parsed under this key from exactly these bytes; null when
    // there is none.
    std::shared_ptr<LayoutDocument> find(const std::string& key,
                                         const std::vector<unsigned char>& bytes);
    void store(const std::string& key, std::vector<unsigned char> bytes,
               std::shared_ptr<LayoutDocument> document);
    void clear();
    std::size_t size() const;

private:
    struct Entry {
        std::string key;
        std::vector<unsigned char> bytes;
        std::shared_ptr<LayoutDocument> document;
    };

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace engine
