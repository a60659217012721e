// The bytes the process holds on its heap now, for tests that bound what a
// screen keeps of a reply: the address sanitizer's own count on the
// sanitized build, the allocator's otherwise.
#pragma once

#include <cstddef>

namespace testsupport {

size_t liveHeapBytes();

}  // namespace testsupport
