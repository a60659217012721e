// Replies that hand over a map of players at field 10 (a draw, a bought
// pack), each player with its id only: a few bytes on the wire each, a
// whole record each once decoded.
#pragma once

#include <cstdint>
#include <string>

#include "support/DecodeBound.h"
#include "support/ThriftWire.h"

namespace shoptest {

inline std::string barePlayersReply(int32_t count) {
    wire::Bytes entries;
    for (int32_t id = 1; id <= count; ++id)
        wire::append(entries, wire::cat({wire::vI32(id), wire::i32(1, id), wire::kStop}));
    const wire::Bytes body =
        wire::cat({wire::map(10, wire::kI32, wire::kStruct, count, entries), wire::kStop});
    return std::string(body.begin(), body.end());
}

// The longest such reply that still decodes under the decode budget.
template <typename Response>
int32_t longestBarePlayersReply() {
    return testsupport::longestDecoding<Response>(barePlayersReply);
}


}  // namespace shoptest
