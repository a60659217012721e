#include "engine/LayoutCache.h"

#include <utility>

namespace engine {

LayoutCache& LayoutCache::shared() {
    // Never destroyed: documents may still be read while statics go.
    static LayoutCache* cache = new LayoutCache();
    return *cache;
}

std::shared_ptr<LayoutDocument> LayoutCache::find(const std::string& key,
                                                  const std::vector<unsigned char>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key != key) continue;
        if (it->bytes != bytes) {
            entries_.erase(it);
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().document;
    }
    return nullptr;
}

void LayoutCache::store(const std::string& key, std::vector<unsigned char> bytes,
                        std::shared_ptr<LayoutDocument> document) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            entries_.erase(it);
            break;
        }
    }
    entries_.push_front(Entry{key, std::move(bytes), std::move(document)});
    if (entries_.size() > kEntries) entries_.pop_back();
}

void LayoutCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::size_t LayoutCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace engine
