// Conversions of numbers from server data that must not overflow: a NaN or
// an out-of-range value turned into an int, or a sum of two counts, is
// undefined in C++, and the data is not ours to trust.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace ferv {

// Truncates towards zero; NaN gives 0, values beyond the type its limit.
template <class Int = int32_t>
Int saturateCast(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// The value clamped to the range of Int.
template <class Int>
Int clampTo(int64_t value) {
    if (value < std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
    if (value > std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// total += amount, held at the limits of total's type.
template <class Int>
void addSaturated(Int& total, int64_t amount) {
    total = clampTo<Int>(static_cast<int64_t>(total) + amount);
}

}  // namespace ferv
