// A set of pointers kept as a sorted array: a pause or resume of a target
// reuses the array's room instead of making a hash node, so a frame that
// pauses and resumes nodes does not touch the heap once the room is there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Room the engine's paused targets start with.
constexpr std::size_t kPausedRoom = 4096;

template <class T>
class PointerSet {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;

    explicit PointerSet(std::size_t room = 64) { items_.reserve(room); }

    void insert(T* p) {
        auto at = std::lower_bound(items_.begin(), items_.end(), p);
        if (at == items_.end() || *at != p) items_.insert(at, p);
    }
    std::size_t erase(T* p) {
        auto at = std::lower_bound(items_.begin(), items_.end(), p);
        if (at == items_.end() || *at != p) return 0;
        items_.erase(at);
        return 1;
    }
    const_iterator erase(const_iterator at) { return items_.erase(at); }
    std::size_t count(T* p) const {
        return std::binary_search(items_.begin(), items_.end(), p) ? 1 : 0;
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

private:
    std::vector<T*> items_;
};

}  // namespace engine
