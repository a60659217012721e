/*
 * Counts live heap bytes through the sanitizer's allocation hooks and gives the harnesses scratch
 * files and a name hash. The hooks keep the live count going from their installation onward; a
 * MemoryWatch marks its starting level, lets the hooks record the peak, and compares the two when
 * destroyed. The counters are shared by the whole process, so only one watch may be alive at a
 * time.
 */
#include "fuzz/FuzzSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

// The allocator interface of the sanitizers, declared weak so that a build
// without them still links; GCC ships no header for it.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace fuzz {

namespace {

// Signed, because freeing a block allocated before the hooks were installed can take it below
// zero; only differences from a start level are used.
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};
std::atomic<bool> g_watching{false};

void onMalloc(const volatile void*, size_t size) {
    const int64_t live = g_live.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    if (!g_watching.load(std::memory_order_relaxed)) return;
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak: with live at 500 against 300, if another thread has stored
    // 600 meanwhile, the loop ends and 600 stays.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {}
}

void onFree(const volatile void* p) {
    if (p == nullptr) return;
    g_live.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)));
}

bool installHooks() {
    if (__sanitizer_install_malloc_and_free_hooks == nullptr ||
        __sanitizer_get_allocated_size == nullptr)
        return false;
    return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
}

}  // namespace

bool MemoryWatch::measuring() {
    // Static, so the hooks go in once; a second pair would count each block twice.
    static const bool installed = installHooks();
    return installed;
}

MemoryWatch::MemoryWatch(const char* reader, uint64_t budget)
    : reader_(reader), budget_(budget), start_(0) {
    if (!measuring()) return;
    start_ = g_live.load();
    // Reset before watching starts, or the peak of an earlier watch would count against this one.
    g_peak.store(start_);
    g_watching.store(true);
}

uint64_t MemoryWatch::peakRise() const {
    if (!measuring()) return 0;
    const int64_t rise = g_peak.load() - start_;
    return rise > 0 ? static_cast<uint64_t>(rise) : 0;
}

MemoryWatch::~MemoryWatch() {
    if (!measuring()) return;
    g_watching.store(false);
    const uint64_t rise = peakRise();
    // Exactly the budget passes: from a start of 5000 with a budget of 1000, a peak of 6000 is
    // accepted and 6001 aborts.
    if (rise > budget_) {
        std::fprintf(stderr, "%s: the heap rose by %llu bytes, beyond its budget of %llu\n",
                     reader_, static_cast<unsigned long long>(rise),
                     static_cast<unsigned long long>(budget_));
        std::abort();
    }
}

const std::string& scratchFolder() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string* folder = [] {
        std::error_code ignored;
        // The process id keeps parallel runs out of each other's files.
        std::filesystem::path path = std::filesystem::temp_directory_path(ignored) /
                                     ("kv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ignored);
        std::atexit([] {
            std::error_code failed;
            std::filesystem::remove_all(scratchFolder(), failed);
        });
        return new std::string(path.string() + "/");
    }();
    return *folder;
}

void clearScratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Without bytes the data pointer may be null; the open alone creates or empties the file.
    if (size > 0)
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

uint32_t nameHash(const std::string& name) {
    uint32_t hash = 2166136261u;
    // Unsigned, so that bytes from 0x80 up are not sign-extended into the hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace fuzz
