// Counts the heap allocations (operator new in every form) that the calling
// thread makes between start() and stop(). Replacing operator new is done
// once per executable, so the counter is not part of the shared harness
// library: an executable that links kickvale::allocationcounter gets it.
#pragma once

namespace testsupport {

class AllocationCounter {
public:
    // Starts counting the calling thread's allocations.
    static void start();
    // Stops counting; the number made since start().
    static unsigned long stop();
    // True when this executable's operator new is the counting one.
    static bool installed();
};

}  // namespace testsupport
