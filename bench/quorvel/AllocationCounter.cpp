/*
 * Replaces global operator new and delete over malloc and free. A per-thread flag decides whether
 * an allocation adds to the shared total; start() notes that total and stop() returns the
 * difference.
 */
#include "bench/quorvel/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<unsigned long> g_allocations{0};
thread_local bool t_counting = false;
thread_local unsigned long t_before = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would throw here.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void AllocationCounter::start() {
    t_before = g_allocations.load(std::memory_order_relaxed);
    t_counting = true;
}

unsigned long AllocationCounter::stop() {
    t_counting = false;
    return g_allocations.load(std::memory_order_relaxed) - t_before;
}
