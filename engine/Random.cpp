/*
 * Draws every number from one shared Mersenne Twister, so each call moves the sequence on for all
 * callers.
 */
#include "engine/Random.h"

#include <random>

namespace engine {

namespace {
constexpr uint32_t kDefaultSeed = 5489u;

std::mt19937& generator() {
    static std::mt19937 gen(kDefaultSeed);
    return gen;
}
}  // namespace

void Random::seed(uint32_t s) { generator().seed(s); }

uint32_t Random::nextU32() { return static_cast<uint32_t>(generator()()); }

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    // Written out rather than with std::uniform_int_distribution, whose
    // results differ between standard libraries.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Values past the last whole multiple of span are redrawn to avoid bias: for 1 to 6, span is
    // 6, 2^32 % 6 is 4, so the top four are rejected.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t v;
    do {
        v = nextU32();
    } while (v >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(v % span));
}

// 24 bits fit a float exactly, so the result cannot round up to 1.
float Random::nextFloat() { return static_cast<float>(nextU32() >> 8) / 16777216.f; }

float Random::nextMinus1To1() { return nextFloat() * 2.f - 1.f; }

}  // namespace engine
