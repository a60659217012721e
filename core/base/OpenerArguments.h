// The arguments of the screens the screen base opens by name with more than
// a plain value (see ScreenOpener): the call site and the screens' target
// agree on them here.
#pragma once

#include <cstdint>
#include <map>

#include "championship_types.h"

namespace ferv {

// A guild cup entered at its state: its sign-up screen or its flow.
struct CupOpening {
    kickvale::structs::Championship championship;
    kickvale::structs::Chshp_State::type state;
    int32_t startTime;
    int32_t endTime;
    int32_t serverTime;
};

// The cups of a list, by id.
using CupMap = std::map<int32_t, kickvale::structs::Championship>;

}  // namespace ferv
