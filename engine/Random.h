// The one source of random numbers for the client: a seedable generator, so
// tests can replay a sequence. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // Restarts the sequence. The generator starts with a fixed seed, so a
    // run is repeatable unless something seeds it (the start-up may seed it
    // from the clock).
    static void seed(uint32_t seed);
    // Uniform in [lo, hi]; hi < lo gives lo.
    static int nextInt(int lo, int hi);
    // Uniform in [0, 1).
    static float nextFloat();
    // Uniform in [-1, 1).
    static float nextMinus1To1();
    // The raw 32-bit output.
    static uint32_t nextU32();
};

}  // namespace engine
