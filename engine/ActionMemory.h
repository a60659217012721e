// Where actions and their lists live: freed action objects and emptied lists
// are kept, a bounded number of each, and handed to the next ones made. A
// replay builds the same few kinds of action at every event, so after its
// first rounds they come from here instead of the heap.
#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace engine {
namespace actionmemory {

// A block of at least `size` bytes; one that a freed action left when its
// size class has one.
void* take(std::size_t size);
// Gives back a block that take() handed out for the same size.
void give(void* block, std::size_t size) noexcept;
// The blocks of that size class kept for reuse now.
std::size_t spareBlocks(std::size_t size);
// Makes blocks of that size until `count` are kept (within the bound), so
// that the first scenes' actions find theirs.
void reserve(std::size_t size, std::size_t count);

// True on the thread that first used the kept memory: actions are made and
// freed on the main thread only, so the lists need no lock; any other thread
// goes to the heap itself and leaves them alone.
bool onOwnerThread();

// A bounded stack of emptied vectors whose room the next user takes over.
template <class V>
class SpareLists {
public:
    static constexpr std::size_t kKept = 512;
    // A vector that grew past this is given back to the heap instead.
    static constexpr std::size_t kLargest = 64;

    // Fills an empty `into` with a kept vector's room.
    static void take(V& into) {
        if (into.capacity() != 0 || !onOwnerThread()) return;
        std::vector<V>& kept = lists();
        if (kept.empty()) return;
        into.swap(kept.back());
        kept.pop_back();
    }
    // Empties `from` and keeps its room when there is space for it.
    static void give(V& from) noexcept {
        from.clear();
        if (from.capacity() == 0 || from.capacity() > kLargest || !onOwnerThread()) return;
        std::vector<V>& kept = lists();
        if (kept.size() >= kKept) return;
        kept.emplace_back();  // within the room reserved at first use
        kept.back().swap(from);
    }
    static std::size_t kept() { return lists().size(); }
    // Makes lists with room for `room` items until `count` are kept.
    static void reserve(std::size_t count, std::size_t room) {
        if (!onOwnerThread()) return;
        std::vector<V>& kept = lists();
        while (kept.size() < count && kept.size() < kKept) {
            kept.emplace_back();
            kept.back().reserve(room);
        }
    }

private:
    static std::vector<V>& lists() {
        // Never freed: actions may go away during static destruction.
        static std::vector<V>* kept = [] {
            auto* made = new std::vector<V>();
            made->reserve(kKept);
            return made;
        }();
        return *kept;
    }
};

}  // namespace actionmemory
}  // namespace engine
