// Conversions of numbers from server data that must not overflow: a NaN or
// an out-of-range value turned into an int, or a sum of two counts, is
// undefined in C++, and the data is not ours to trust.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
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

// a - b held at the limits of Int: the difference of two server times or
// two amounts of money never overflows.
template <class Int = int32_t>
Int differenceOf(int64_t a, int64_t b) {
    return clampTo<Int>(a - b);
}

// The sum of 32-bit values held at the limits of Int (a sum of a few of
// them never leaves the range of int64_t).
template <class Int = int32_t>
Int sumOf(std::initializer_list<int64_t> values) {
    int64_t total = 0;
    for (int64_t v : values) total += clampTo<int32_t>(v);
    return clampTo<Int>(total);
}

// A NaN or infinite value from server data taken as fallback before it
// reaches a bar, an animation or a text.
inline double finiteOr(double value, double fallback = 0.0) {
    return std::isfinite(value) ? value : fallback;
}

// A finite value held within [-limit, limit]; NaN gives 0.
inline double clampMagnitude(double value, double limit) {
    if (std::isnan(value)) return 0.0;
    if (value > limit) return limit;
    if (value < -limit) return -limit;
    return value;
}

// A double from server data as a float: NaN and infinities give 0, values
// beyond the float range its largest value.
inline float finiteFloat(double value) {
    return static_cast<float>(clampMagnitude(finiteOr(value), std::numeric_limits<float>::max()));
}

}  // namespace ferv
