// Replies that hand over a map of players at field 10 (a draw, a bought
// pack), each player with its id only: a few bytes on the wire each, a
// whole record each once decoded.
#pragma once

#include <cstdint>
#include <string>

#include "idl/records/Thriftserialize.h"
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
    int32_t fits = 0;
    int32_t refused = 1 << 15;
    while (refused - fits > 1) {
        const int32_t mid = fits + (refused - fits) / 2;
        Response reply;
        const std::string body = barePlayersReply(mid);
        const bool decodes = Thriftserialize::deserializeFresh(
            &reply, reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()));
        (decodes ? fits : refused) = mid;
    }
    return fits;
}

// What a reply may take once decoded: eight times its body and 1 MiB.
inline size_t decodeBound(const std::string& body) { return 8 * body.size() + 1024 * 1024; }

}  // namespace shoptest
