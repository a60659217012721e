#include "engine/ActionMemory.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KV_POISON(p, n) ((void)(p), (void)(n))
#define KV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace actionmemory {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16;  // blocks up to 256 bytes are kept
// Blocks kept per size class at most; past it they go back to the heap.
constexpr std::size_t kBlocksPerClass = 512;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* first = nullptr;
    std::size_t count = 0;
};

struct Kept {
    std::array<SizeClass, kClasses> classes{};
    std::thread::id owner = std::this_thread::get_id();
};

Kept& kept() {
    // Never freed: actions may go away during static destruction.
    static Kept* instance = new Kept();
    return *instance;
}

// The size class of a size, or kClasses for sizes that are not kept.
std::size_t classOf(std::size_t size) {
    const std::size_t index = (size + kGrain - 1) / kGrain;
    return index == 0 ? 0 : (index <= kClasses ? index - 1 : kClasses);
}

std::size_t blockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }

}  // namespace

bool onOwnerThread() { return kept().owner == std::this_thread::get_id(); }

void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == kClasses) return ::operator new(size);
    // Whole blocks even off the owner thread: one such block may be kept by
    // the owner later and handed out for any size of its class.
    if (!onOwnerThread()) return ::operator new(blockSize(c));
    SizeClass& sc = kept().classes[c];
    FreeBlock* block = sc.first;
    if (block == nullptr) return ::operator new(blockSize(c));
    KV_UNPOISON(block, blockSize(c));
    sc.first = block->next;
    --sc.count;
    return block;
}

void give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    const std::size_t c = classOf(size);
    if (c == kClasses || !onOwnerThread()) {
        ::operator delete(block);
        return;
    }
    SizeClass& sc = kept().classes[c];
    if (sc.count >= kBlocksPerClass) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = sc.first;
    sc.first = free;
    ++sc.count;
    // Poisoned while kept, so that a use after free still shows; all but the
    // link, which the leak check follows.
    KV_POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock), blockSize(c) - sizeof(FreeBlock));
}

void reserve(std::size_t size, std::size_t count) {
    const std::size_t c = classOf(size);
    if (c == kClasses || !onOwnerThread()) return;
    const std::size_t wanted = count < kBlocksPerClass ? count : kBlocksPerClass;
    while (kept().classes[c].count < wanted) give(::operator new(blockSize(c)), size);
}

std::size_t spareBlocks(std::size_t size) {
    const std::size_t c = classOf(size);
    return c == kClasses ? 0 : kept().classes[c].count;
}

}  // namespace actionmemory
}  // namespace engine
