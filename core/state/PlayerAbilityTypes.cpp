/*
 * Holds the rank factors; from rank 2 on, each is 1.5 times the one two ranks lower.
 */
#include "core/state/PlayerAbilityTypes.h"

namespace ferv {

const float RankFactor[kRankFactorCount] = {
    1.0f, 1.2f, 1.5f, 1.8f, 2.25f, 2.7f, 3.375f, 4.05f, 5.0625f, 6.075f,
};

}  // namespace ferv
