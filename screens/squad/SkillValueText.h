// How the skill texts write a number: a whole value as an integer, any
// other with two decimals; a trigger probability that is not whole with six
// decimals and a blank, as the skill data's templates expect.
#pragma once

#include <string>

namespace ferv {

std::string skillValueText(float value);
std::string skillProbabilityText(float value);

}  // namespace ferv
