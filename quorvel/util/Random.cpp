/*
 * Draws whole numbers, averages and weighted choices, with the latter two built on getRandom(n).
 */
#include "quorvel/util/Random.h"

#include <cstddef>

#include "engine/Random.h"

namespace QuorvelLib {

// Every draw comes from the engine's one seedable source.
int getRandom() { return static_cast<int>(engine::Random::nextU32() >> 1); }

int getRandom(int n) {
    if (n <= 0) return 0;
    return engine::Random::nextInt(0, n - 1);
}

int getTimesRandom(int n) {
    // The mean of 100 draws, rounded down, gathers near the middle of the range.
    long long sum = 0;
    for (int i = 0; i < 100; ++i) sum += getRandom(n);
    return static_cast<int>(sum / 100);
}

// Weights 2, 3, 5 become starts 0, 2, 5 with total 10; a draw of 4 picks index 1, the last start
// not above it. The caller's vector keeps the starts, so refill it before the next draw.
int getRandomByPercent(std::vector<int>& weights) {
    long long total = 0;
    for (int& w : weights) {
        int start = static_cast<int>(total);
        total += w;
        w = start;
    }
    if (total <= 0 || total > 0x7fffffff) return 0;
    int r = getRandom(static_cast<int>(total));
    int index = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] <= r) index = static_cast<int>(i);
    return index;
}

}  // namespace QuorvelLib
