// For tests that bound what the client keeps of a reply: the decode budget
// a reply's body allows, and the longest list of a kind that still decodes
// under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "idl/records/Thriftserialize.h"

namespace testsupport {

// What a reply may take once decoded: eight times its body and 1 MiB.
inline size_t decodeBound(const std::string& body) { return 8 * body.size() + 1024 * 1024; }

// The longest count below `refused` (a count whose body does not decode)
// whose body make(count) still decodes: a binary search.
inline int32_t longestDecoding(const std::function<std::string(int32_t)>& make,
                               const std::function<bool(const std::string&)>& decodes,
                               int32_t refused = 1 << 15) {
    int32_t fits = 0;
    while (refused - fits > 1) {
        const int32_t mid = fits + (refused - fits) / 2;
        (decodes(make(mid)) ? fits : refused) = mid;
    }
    return fits;
}

// The same, decoded as the reply record Response.
template <typename Response>
int32_t longestDecoding(const std::function<std::string(int32_t)>& make,
                        int32_t refused = 1 << 15) {
    return longestDecoding(
        make,
        [](const std::string& body) {
            Response reply;
            return Thriftserialize::deserializeFresh(
                &reply, reinterpret_cast<const uint8_t*>(body.data()),
                static_cast<int>(body.size()));
        },
        refused);
}

}  // namespace testsupport
