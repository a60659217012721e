#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// Under a sanitizer, KV_ALLOCATION_STACKS=1 prints where each counted
// allocation was made, which is how a frame's allocations are found.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

// Only the counting thread touches its own counter, so none is shared.
thread_local bool t_counting = false;
thread_local unsigned long t_count = 0;
std::atomic<bool> g_seen{false};

bool printStacks() {
    static const bool wanted = [] {
        const char* value = std::getenv("KV_ALLOCATION_STACKS");
        return value != nullptr && value[0] == '1' && __sanitizer_print_stack_trace != nullptr;
    }();
    return wanted;
}

void* allocate(std::size_t size) {
    if (t_counting) {
        ++t_count;
        if (printStacks()) {
            // The trace allocates too; those are not counted.
            t_counting = false;
            std::fprintf(stderr, "counted allocation of %zu bytes\n", size);
            __sanitizer_print_stack_trace();
            t_counting = true;
        }
    }
    g_seen.store(true, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
// Every form frees with free, as every form above takes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace testsupport {

void AllocationCounter::start() {
    t_count = 0;
    t_counting = true;
}

unsigned long AllocationCounter::stop() {
    t_counting = false;
    return t_count;
}

bool AllocationCounter::installed() {
    g_seen.store(false, std::memory_order_relaxed);
    // The call goes through the replaceable operator, which the optimiser
    // may not drop.
    void* volatile probe = ::operator new(8);
    ::operator delete(probe);
    return g_seen.load(std::memory_order_relaxed);
}

}  // namespace testsupport
