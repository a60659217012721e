// Small helpers shared by the record tests: the codec round trip and the
// byte builders of support/ThriftWire.h, a byte search, and presence-flag tables.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "idl/records/Thriftserialize.h"
#include "support/ThriftWire.h"

namespace recordtest {

using namespace wire;

inline bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

struct FlagCase {
    const char* field;
    bool actual;
    bool expected;
};

inline void expectFlags(const std::vector<FlagCase>& cases) {
    for (const FlagCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.field;
    }
}

}  // namespace recordtest
