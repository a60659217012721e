// The bytes the process holds on its heap now, for tests that bound what a
// screen keeps of a reply: the address sanitizer's own count on the
// sanitized build, the allocator's otherwise.
#pragma once

#include <cstddef>

namespace testsupport {

size_t liveHeapBytes();

// What the heap gained since `before` (a reading of liveHeapBytes); 0 when it
// shrank.
inline size_t heapHeldSince(size_t before) {
    const size_t now = liveHeapBytes();
    return now > before ? now - before : 0;
}

}  // namespace testsupport
