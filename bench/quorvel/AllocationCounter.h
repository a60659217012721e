// Counts the heap allocations one thread makes between start() and stop();
// the memory itself comes from malloc as usual. The replacement operators
// live alone in AllocationCounter.cpp, so the compiler never sees one of
// them beside a new expression it has inlined.
#pragma once

class AllocationCounter {
public:
    // Starts counting the calling thread's allocations.
    static void start();
    // Stops counting; the number made since start().
    static unsigned long stop();
};
