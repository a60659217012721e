// The four abilities of a player card and the factor each card rank puts on
// them.
#pragma once

#include <cstdint>

namespace ferv {

// Which base of a card an ability is built on. Callers may pass any value;
// one outside the four selects no base.
enum PlayerAbilityTypes : int32_t {
    PAT_ATTACK = 0,
    PAT_CONTROL = 1,
    PAT_DEFENCE = 2,
    PAT_KEEP = 3,
};

constexpr int kRankFactorCount = 10;

// The factor of each card rank, 0 to 9. Kept in single precision on purpose:
// the ability formula widens them, so 1.2 enters it as 1.2000000476837158,
// and shown numbers must match the server's.
extern const float RankFactor[kRankFactorCount];

}  // namespace ferv
