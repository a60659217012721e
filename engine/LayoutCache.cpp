/*
 * Keeps parsed layouts in a list, most recently used first, behind one mutex. A reader first asks
 * findUnchanged with only a file stamp; on a miss it reads the bytes and asks find, and only when
 * that fails too does it parse and call store. Both lookups go through entryLocked, which drops
 * entries from an older files generation. A hit hands out the shared document itself, so a change
 * made to it is seen by its other users.
 */
#include "engine/LayoutCache.h"

#include <ctime>
#include <utility>

#include "engine/FileUtils.h"

namespace engine {

namespace {

// Coarser than any timestamp a local or FAT-like filesystem keeps.
constexpr std::int64_t kTimestampSlackNs = 2'000'000'000;

std::int64_t nanoseconds(const struct timespec& t) {
    // Widened before the multiplication, so a 32-bit tv_sec cannot overflow.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::uint64_t filesGeneration() { return FileUtils::getInstance()->filesGeneration(); }

}  // namespace

FileStamp FileStamp::of(const std::string& path) {
    // The generation before the stat: an install in between reads as newer.
    const std::uint64_t generation = filesGeneration();
    return of(FileInfo::of(path), generation);
}

FileStamp FileStamp::of(const FileInfo& info, std::uint64_t generation) {
    FileStamp stamp;
    stamp.generation = generation;
    if (!info.valid()) return stamp;
    // Copies only the FileInfo part, leaving the generation set above and settled as they are.
    static_cast<FileInfo&>(stamp) = info;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t last =
        stamp.modifiedNs > stamp.changedNs ? stamp.modifiedNs : stamp.changedNs;
    // A time in the future (a clock set back) is never settled.
    stamp.settled = nanoseconds(now) - last > kTimestampSlackNs;
    return stamp;
}

bool FileStamp::sameFile(const FileStamp& other) const {
    // An invalid stamp matches nothing, not even another invalid one. Generation and settled are
    // left out, since they describe when the stamp was taken and not the file.
    return valid() && device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

LayoutCache& LayoutCache::shared() {
    // Never destroyed: documents may still be read while statics go.
    static LayoutCache* cache = new LayoutCache();
    return *cache;
}

// The caller must hold mutex_ and use the iterator only under that lock.
std::list<LayoutCache::Entry>::iterator LayoutCache::entryLocked(const std::string& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key != key) continue;
        if (it->stamp.generation != filesGeneration()) {
            entries_.erase(it);
            return entries_.end();
        }
        return it;
    }
    return entries_.end();
}

std::shared_ptr<LayoutDocument> LayoutCache::findUnchanged(const std::string& key,
                                                           const FileStamp& stamp) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entryLocked(key);
    // The stored stamp's settled flag decides: if the file was still fresh when that stamp was
    // taken, equal times prove nothing.
    if (it == entries_.end() || !it->stamp.settled || !it->stamp.sameFile(stamp)) return nullptr;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().document;
}

std::shared_ptr<LayoutDocument> LayoutCache::find(const std::string& key,
                                                  const std::vector<unsigned char>& bytes,
                                                  const FileStamp& stamp) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entryLocked(key);
    if (it == entries_.end()) return nullptr;
    if (it->bytes != bytes) {
        entries_.erase(it);
        return nullptr;
    }
    // The stamp was taken before these bytes were read, so it is never
    // newer than them; an older entry keeps its own.
    if (stamp.generation == it->stamp.generation) it->stamp = stamp;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().document;
}

void LayoutCache::store(const std::string& key, std::vector<unsigned char> bytes,
                        std::shared_ptr<LayoutDocument> document, const FileStamp& stamp) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps keys unique, which entryLocked relies on when it stops at the first match.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            entries_.erase(it);
            break;
        }
    }
    entries_.push_front(Entry{key, std::move(bytes), std::move(document), stamp});
    // The 65th entry pushes out the last one; callers still holding its document keep it alive
    // through their shared pointer.
    if (entries_.size() > kEntries) entries_.pop_back();
}

void LayoutCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::size_t LayoutCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries of an older generation still count until a lookup of their key drops them.
    return entries_.size();
}

}  // namespace engine
