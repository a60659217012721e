#include "screens/squad/SkillValueText.h"

#include <cmath>

#include "quorvel/util/StringUtils.h"

namespace ferv {

namespace {

// A value outside the int range, or not a number, is never whole here: the
// conversion would be undefined.
bool isWhole(float value, int* whole) {
    if (!std::isfinite(value) || value < -2147483648.0f || value >= 2147483648.0f) return false;
    *whole = static_cast<int>(value);
    return static_cast<float>(*whole) == value;
}

}  // namespace

std::string skillValueText(float value) {
    int whole = 0;
    if (isWhole(value, &whole)) return QuorvelLib::string_format("%d", whole);
    return QuorvelLib::string_format("%.2f", static_cast<double>(value));
}

std::string skillProbabilityText(float value) {
    int whole = 0;
    if (isWhole(value, &whole)) return QuorvelLib::string_format("%d", whole);
    return QuorvelLib::string_format("%f ", static_cast<double>(value));
}

}  // namespace ferv
