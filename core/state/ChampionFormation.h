// The cup team's formations as the client keeps them.
#pragma once

#include <cstdint>
#include <map>

#include "TeamFormation_types.h"

namespace ferv {

// Copied member-wise; the cup screens fill it from the cup-team formation
// reply and then mark it loaded.
struct ChampionFormation {
    bool IsLoaded = false;
    std::map<int32_t, kickvale::structs::TeamFormation> FormationList;
    int32_t CurrentFormationId = -1;
};

}  // namespace ferv
