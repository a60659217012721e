// The container limits of the bounded reader: a count that the bytes could
// really hold is still refused past 65536 elements, and 65536 itself reads;
// and what the containers take in memory stays within the decode's budget,
// however little each element takes on the wire.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameResult_types.h"
#include "achievement_types.h"
#include "announcement_types.h"
#include "support/ThriftWire.h"

using namespace wire;
using apache::thrift::protocol::TProtocolException;
namespace ks = kickvale::structs;

namespace {

// A list<i16> field 10 of `count` elements, every element present.
Bytes shortList(int32_t count) {
    Bytes b = cat({hdr(kList, 10), {kI16}, vI32(count)});
    b.reserve(b.size() + static_cast<size_t>(count) * 2 + 1);
    for (int32_t i = 0; i < count; ++i) {
        b.push_back(static_cast<uint8_t>(i >> 8));
        b.push_back(static_cast<uint8_t>(i));
    }
    b.push_back(0);
    return b;
}

// A map<i32, i32> field 5 of `count` entries, every entry present.
Bytes intMap(int32_t count) {
    Bytes b = cat({hdr(kMap, 5), {kI32, kI32}, vI32(count)});
    for (int32_t i = 0; i < count; ++i) {
        const Bytes v = vI32(i);
        b.insert(b.end(), v.begin(), v.end());
        b.insert(b.end(), v.begin(), v.end());
    }
    b.push_back(0);
    return b;
}

// A GameResult whose round records are `count` empty records: one stop byte
// each on the wire, a few hundred bytes each in memory.
Bytes emptyRounds(int32_t count) {
    Bytes b = cat({hdr(kList, 1), {kStruct}, vI32(count)});
    b.insert(b.end(), static_cast<size_t>(count), 0);
    b.push_back(0);
    return b;
}

// `count` round records as a server writes them: every field present.
Bytes fullRounds(int32_t count) {
    ks::GameResult result;
    result.RoundRecords.resize(static_cast<size_t>(count));
    for (ks::RoundRecord& round : result.RoundRecords) round.TacticsID = "T1";
    const std::string blob = Thriftserialize::serializeBinary(result);
    return Bytes(blob.begin(), blob.end());
}

template <class T>
int sizeLimitErrors(const Bytes& bytes) {
    T record;
    try {
        Thriftserialize::deserialize(&record, bytes.data(), static_cast<int>(bytes.size()));
    } catch (const TProtocolException& e) {
        return e.getType() == TProtocolException::SIZE_LIMIT ? 1 : -1;
    }
    return 0;
}

}  // namespace

TEST(ContainerLimit, ListsAndMapsStopAt65536Elements) {
    struct Row {
        const char* name;
        Bytes bytes;
        bool list;
        int expectedErrors;
    };
    const std::vector<Row> rows = {
        {"list of 65536 reads", shortList(65536), true, 0},
        {"list of 65537 is refused although the bytes are there", shortList(65537), true, 1},
        {"map of 65536 reads", intMap(65536), false, 0},
        {"map of 65537 is refused although the bytes are there", intMap(65537), false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int errors = r.list ? sizeLimitErrors<ks::UnlockedAchievements>(r.bytes)
                                  : sizeLimitErrors<ks::ExistIdsObj>(r.bytes);
        EXPECT_EQ(errors, r.expectedErrors);
    }
    ks::UnlockedAchievements full;
    const Bytes bytes = shortList(65536);
    Thriftserialize::deserialize(&full, bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(full.UnlockedAchievementIds.size(), 65536u);
    EXPECT_EQ(full.UnlockedAchievementIds.back(), -1) << "65535 as a signed i16";
}

TEST(ContainerLimit, ContainersCannotTakeMoreMemoryThanTheInputAllows) {
    // The budget of one decode: 1 MiB, and 8 bytes per input byte.
    EXPECT_EQ(Thriftserialize::decodeMemoryBudget(0), 1048576u);
    EXPECT_EQ(Thriftserialize::decodeMemoryBudget(65545), 1048576u + 8u * 65545u);

    struct Row {
        const char* name;
        Bytes bytes;
        bool decodes;
    };
    const std::vector<Row> rows = {
        {"65536 empty round records in 65545 bytes", emptyRounds(65536), false},
        {"100 empty round records, within the floor", emptyRounds(100), true},
        {"2000 round records as a server writes them", fullRounds(2000), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ks::GameResult result;
        std::string error;
        const bool decoded = Thriftserialize::deserializeFresh(
            &result, r.bytes.data(), static_cast<int>(r.bytes.size()), &error);
        EXPECT_EQ(decoded, r.decodes) << error;
        if (!r.decodes) {
            EXPECT_NE(error.find("memory budget"), std::string::npos) << error;
        }
    }
    // What the refused input would have built: over 20 MB from 64 KiB.
    EXPECT_EQ(emptyRounds(65536).size(), 65545u);
    EXPECT_GT(65536u * sizeof(ks::RoundRecord), 20u * 1000u * 1000u);
    EXPECT_LT(Thriftserialize::decodeMemoryBudget(65545), 2200u * 1000u);
}

TEST(ContainerLimit, TheBudgetCountsElementsAsLaidOutAndStringsByLength) {
    struct Row {
        const char* name;
        std::string tactics;
        uint64_t charged;
    };
    // One round record in the list, its tactics id a string of the given
    // length: the element as the record lays it out, and the heap bytes of
    // a string too long to be kept in place.
    const std::vector<Row> rows = {
        {"short string kept in place", "T1", sizeof(ks::RoundRecord)},
        {"string of 100 bytes", std::string(100, 'x'), sizeof(ks::RoundRecord) + 101},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ks::GameResult result;
        result.RoundRecords.resize(1);
        result.RoundRecords[0].TacticsID = r.tactics;
        const std::string blob = Thriftserialize::serializeBinary(result);
        auto reader = Thriftserialize::boundedReader(reinterpret_cast<const uint8_t*>(blob.data()),
                                                     static_cast<int>(blob.size()));
        ks::GameResult back;
        back.read(reader.get());
        EXPECT_EQ(back.RoundRecords.at(0).TacticsID, r.tactics);
        EXPECT_EQ(reader->memoryCharged(), r.charged);
    }
}
