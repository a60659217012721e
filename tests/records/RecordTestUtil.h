// Small helpers shared by the record tests: encode through the codec,
// decode byte fixtures, and check presence-flag tables.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "idl/records/Thriftserialize.h"
#include "records/RecordWire.h"

namespace recordtest {

using recordwire::Bytes;

template <class T>
Bytes encode(const T& record) {
    int length = 0;
    auto bytes = Thriftserialize::serialize(&record, &length);
    return Bytes(bytes.get(), bytes.get() + length);
}

template <class T>
void decodeInto(T* record, const Bytes& bytes) {
    Thriftserialize::deserialize(record, bytes.data(), static_cast<int>(bytes.size()));
}

template <class T>
T decode(const Bytes& bytes) {
    T record;
    decodeInto(&record, bytes);
    return record;
}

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
