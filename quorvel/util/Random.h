#pragma once
// Random draws from the client's one random source (seeded elsewhere).
#include <vector>

namespace QuorvelLib {

int getRandom();
// 0 to n - 1; 0 for n <= 0.
int getRandom(int n);
int getTimesRandom(int n);
// Turns the weights into range starts and draws an index; 0 when the
// weights sum to 0 or less.
int getRandomByPercent(std::vector<int>& weights);

}  // namespace QuorvelLib
