// How read() treats what it meets in the bytes: unknown and mistyped fields,
// repeats, containers, absent fields, odd booleans and unnamed enum values.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SymbolSystem_types.h"
#include "achievement_types.h"
#include "announcement_types.h"
#include "booster_types.h"
#include "getAccountUserList_types.h"
#include "getAvatarSymbol_types.h"
#include "getServerList_types.h"
#include "packageSpecial_types.h"
#include "queryInvitationStatus_types.h"
#include "support/ThriftWire.h"

using namespace wire;
namespace ks = kickvale::structs;
namespace kt = kickvale::transport;

namespace {

// Gives fields values that differ from a new record's, so a test can tell a field left alone from
// one reset to its default. Assigning a member directly does not set its presence flag, so a Slot
// flag seen as true after decoding must come from read().
ks::Booster startBooster() {
    ks::Booster b;
    b.Slot = 7;
    b.Lock = 1;
    b.Profile = "p";
    return b;
}

// The state expected after decoding the bytes over startBooster(). The trailing underscore in
// name_ keeps the expected Name apart from the row's label.
struct BoosterRow {
    const char* name;
    Bytes bytes;
    int8_t slot;
    // Separate from the value because Slot can hold 7 with its flag unset, as it does in the rows
    // that carry no usable Slot.
    bool slotFlag;
    int32_t id;
    std::string name_;
    bool nameFlag;
    std::string profile;
};

}  // namespace

// A skipped field must be stepped over by the wire type found in the bytes, not by the declared
// type, or the next field would start at the wrong byte. In the row with str(10, "zz"), id 10 is
// Slot but the value is a string: the reader passes its length and two characters, Slot stays 7,
// and Name is still read as "x". That is why many rows put a readable field after the odd one.
TEST(DecodeRules, FieldsByIdAndType) {
    const std::vector<BoosterRow> rows = {
        {"lone stop byte changes nothing", hex("00"), 7, false, -1, "", false, "p"},
        {"unknown id skipped, next field read", cat({i32(99, 5), str(16, "x"), kStop}), 7, false,
         -1, "x", true, "p"},
        {"unknown record and list skipped",
         cat({rec(98, cat({i32(1, 1), str(2, "zz"), kStop})),
              list(97, kString, 2, cat({vStr("a"), vStr("b")})), str(16, "x"), kStop}),
         7, false, -1, "x", true, "p"},
        {"known id with another wire type skipped", cat({str(10, "zz"), str(16, "x"), kStop}), 7,
         false, -1, "x", true, "p"},
        {"field twice keeps the later value",
         cat({byte(10, 1), str(16, "a"), byte(10, 2), str(16, "b"), kStop}), 2, true, -1, "b", true,
         "p"},
        {"absent Id keeps its default", cat({byte(10, 3), kStop}), 3, true, -1, "", false, "p"},
        {"present Id replaces the default", cat({i32(14, 12), kStop}), 7, false, 12, "", false,
         "p"},
        // Records are written in id order; any other order reads the same.
        {"fields in falling id order", cat({str(16, "x"), i32(14, 12), byte(10, 2), kStop}), 2,
         true, 12, "x", true, "p"},
        {"the following id with another wire type skipped",
         cat({byte(10, 2), str(12, "zz"), str(16, "x"), kStop}), 2, true, -1, "x", true, "p"},
        {"an id passed over, the next ones read",
         cat({byte(10, 2), i32(14, 12), str(16, "x"), kStop}), 2, true, 12, "x", true, "p"},
        {"an unknown id between two in order", cat({byte(10, 2), i32(11, 5), i32(14, 12), kStop}),
         2, true, 12, "", false, "p"},
    };
    for (const BoosterRow& r : rows) {
        SCOPED_TRACE(r.name);
        // A new record for each row, since decodeInto() writes over what is there and values would
        // otherwise carry over.
        ks::Booster b = startBooster();
        decodeInto(&b, r.bytes);
        EXPECT_EQ(b.Slot, r.slot);
        EXPECT_EQ(b.__isset.Slot, r.slotFlag);
        EXPECT_EQ(b.Id, r.id);
        EXPECT_TRUE(b.__isset.Id);  // set at construction; nothing clears it
        EXPECT_EQ(b.Name, r.name_);
        EXPECT_EQ(b.__isset.Name, r.nameFlag);
        EXPECT_EQ(b.Profile, r.profile);
        // No row carries a value that Lock or Profile accepts, so their starting state is checked
        // once here for all rows. Profile keeps its text with its flag still unset.
        EXPECT_EQ(b.Lock, 1);
        EXPECT_FALSE(b.__isset.Profile);
    }
}

// The returned count covers what read() used, not the size of the buffer, so a caller can find
// where the record ended.
TEST(DecodeRules, ReadReportsTheBytesConsumed) {
    const Bytes stop = hex("00");
    auto proto = Thriftserialize::boundedReader(stop.data(), 1);
    ks::Booster b;
    // An empty record is its stop byte alone, hence 1.
    EXPECT_EQ(b.read(proto.get()), 1u);
    const Bytes one = cat({byte(10, 3), kStop, hex("FF FF")});  // trailing bytes are not read
    auto proto2 = Thriftserialize::boundedReader(one.data(), static_cast<int>(one.size()));
    // One type byte, two id bytes and one value byte make 4, and the stop byte makes 5, out of 7
    // bytes supplied. The record is reused from the first read, which does not affect the count.
    EXPECT_EQ(b.read(proto2.get()), 5u);
}

// The ids and hasNew are the expected state after decoding over a record that already holds the
// entry 9 to 9.
struct MapRow {
    const char* name;
    Bytes bytes;
    std::map<int32_t, int32_t> ids;
    bool hasNew;
};

// A map field that is present empties the map before filling it, even with count 0, while an
// absent one leaves it alone. Within one map a repeated key takes the later value: 3 to 1 followed
// by 3 to 2 ends as 3 to 2.
TEST(DecodeRules, MapsAndBooleans) {
    // One entry is key then value, four bytes each. The count handed to map() is written
    // separately, so it has to be changed along with the number of entries.
    auto entry = [](int32_t k, int32_t v) { return cat({vI32(k), vI32(v)}); };
    const std::vector<MapRow> rows = {
        {"map twice holds only the later contents",
         cat({map(5, kI32, kI32, 1, entry(1, 1)), map(5, kI32, kI32, 1, entry(2, 2)), kStop}),
         {{2, 2}},
         false},
        {"repeated scalar key is replaced",
         cat({map(5, kI32, kI32, 2, cat({entry(3, 1), entry(3, 2)})), kStop}),
         {{3, 2}},
         false},
        {"count 0 clears", cat({map(5, kI32, kI32, 0), kStop}), {}, false},
        {"keys out of order",
         cat({map(5, kI32, kI32, 4, cat({entry(3, 1), entry(7, 2), entry(-2, 3), entry(5, 4)})),
              kStop}),
         {{-2, 3}, {3, 1}, {5, 4}, {7, 2}},
         false},
        {"key repeated after a larger one is replaced",
         cat({map(5, kI32, kI32, 3, cat({entry(1, 1), entry(4, 4), entry(1, 2)})), kStop}),
         {{1, 2}, {4, 4}},
         false},
        {"absent map keeps its entries", cat({boolean(10, true), kStop}), {{9, 9}}, true},
        {"bool byte 5 reads true", cat({hdr(kBool, 10), {0x05}, kStop}), {{9, 9}}, true},
        {"bool byte 0 reads false", cat({hdr(kBool, 10), {0x00}, kStop}), {{9, 9}}, false},
    };
    for (const MapRow& r : rows) {
        SCOPED_TRACE(r.name);
        ks::ExistIdsObj e;
        // This earlier entry tells replacing from merging: if it were still there after a map
        // field was read, the row's comparison would fail.
        e.ExistIds[9] = 9;
        decodeInto(&e, r.bytes);
        EXPECT_EQ(e.ExistIds, r.ids);
        EXPECT_EQ(e.HasNew, r.hasNew);
    }
}

// Covers both ways a list can meet old contents: a second field with the same id in one record,
// and a second decode into the same object. Elements are replaced in both cases, not appended.
TEST(DecodeRules, ListTwiceHoldsOnlyTheLaterContents) {
    ks::UnlockedAchievements u;
    u.UnlockedAchievementIds = {5, 6, 7};
    // The cast to unsigned keeps the bit pattern of a negative value before it is split into two
    // bytes.
    auto elems = [](std::vector<int16_t> v) {
        Bytes b;
        for (int16_t x : v) b = cat({b, be(static_cast<uint16_t>(x), 2)});
        return b;
    };
    // The result is {3}, not {1, 2, 3} and not {5, 6, 7, 3}.
    decodeInto(&u, cat({list(10, kI16, 2, elems({1, 2})), list(10, kI16, 1, elems({3})), kStop}));
    EXPECT_EQ(u.UnlockedAchievementIds, (std::vector<int16_t>{3}));
    // Starts from the {3} left by the previous decode, so an empty result shows that count 0
    // clears the list.
    decodeInto(&u, cat({list(10, kI16, 0), kStop}));
    EXPECT_TRUE(u.UnlockedAchievementIds.empty());
}

// Differs from scalar values, which a repeated key replaces whole. Here the second value is read
// into the record already stored under "k", so fields it lacks keep what the first one set.
TEST(DecodeRules, RepeatedMapKeyMergesIntoTheFirstEntrysRecord) {
    kt::getAccountUserList::AccountSystem s;
    const Bytes first = cat({str(5, "g"), str(15, "t1"), kStop});
    const Bytes second = cat({str(15, "t2"), str(50, "nick"), kStop});
    decodeInto(
        &s, cat({map(10, kString, kStruct, 2, cat({vStr("k"), first, vStr("k"), second})), kStop}));
    // An ASSERT, because at("k") below would throw if the entry were missing.
    ASSERT_EQ(s.Accounts.size(), 1u);
    const auto& a = s.Accounts.at("k");
    EXPECT_EQ(a.GUID, "g");  // kept from the first occurrence
    EXPECT_EQ(a.Token, "t2");
    EXPECT_EQ(a.NickName, "nick");
}

// A nested record is not reset before it is read. Decoding into a used object can therefore mix
// old and new fields, so callers who want just the input's values should start from a new object.
TEST(DecodeRules, NestedRecordDecodesIntoTheExistingMember) {
    kt::getAccountUserList::AccountSystem s;
    s.ActiveLoginInfo.GameToken = "keep";
    decodeInto(&s, cat({rec(20, cat({str(30, "name"), kStop})), kStop}));
    EXPECT_EQ(s.ActiveLoginInfo.GameToken, "keep");
    EXPECT_EQ(s.ActiveLoginInfo.UserName, "name");
    EXPECT_EQ(s.ActiveLoginInfo.UserId, -1);
}

// Elements differ from nested members: each one is built new, so a field missing from its bytes
// has the default and not a value from the element before. The first element here has a name and
// no id, the second an id and no name.
TEST(DecodeRules, ListElementsStartFromTheirDefaults) {
    // Reply without field 10: the inviter keeps its -1 ids; each invited user
    // keeps -1 where its bytes lack the field.
    kt::queryInvitationStatus::Response r;
    decodeInto(&r,
               cat({byte(1, 0), list(20, kStruct, 2, cat({str(20, "a"), kStop, i32(10, 5), kStop})),
                    kStop}));
    EXPECT_EQ(r.Inviter.Id, -1);
    EXPECT_EQ(r.Inviter.AvatarId, -1);
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(r.Invited.size(), 2u);
    EXPECT_EQ(r.Invited[0].Id, -1);
    EXPECT_EQ(r.Invited[0].Name, "a");
    EXPECT_EQ(r.Invited[0].AvatarId, -1);
    EXPECT_EQ(r.Invited[1].Id, 5);
    EXPECT_EQ(r.Invited[1].AvatarId, -1);
}

// The input has to be laid out just as the writer does it for the last comparison to hold: ids
// rising, and the empty message and empty map written out in full.
TEST(DecodeRules, UnnamedEnumValueRoundTrips) {
    // 1000 names no SymbolType; the field keeps it and writes it back.
    const Bytes symbol =
        cat({i32(10, 4), str(20), i32(30, 0), i32(40, 1000), boolean(50, false), kStop});
    const Bytes bytes = cat({byte(1, 0), str(2), map(5, kI32, kStruct),
                             map(10, kI32, kStruct, 1, cat({vI32(4), symbol})), kStop});
    auto r = decode<kt::getAvatarSymbol::Response>(bytes);
    // Must stop the test on failure, since operator[] on the next line would insert a default
    // entry for a missing key and hide the cause.
    ASSERT_EQ(r.Symbols.count(4), 1u);
    // Compared as a number because the value has no enumerator to compare with.
    EXPECT_EQ(static_cast<int32_t>(r.Symbols[4].SType), 1000);
    EXPECT_EQ(encode(r), bytes);
}

// The flag is what separates a missing message from an empty one, as both read as an empty string.
// The value -3 also shows that the result byte is signed.
TEST(DecodeRules, RepliesWithoutAMessageDecodeWithAnEmptyOne) {
    auto r = decode<kt::getServerList::Response>(cat({byte(1, -3), kStop}));
    EXPECT_EQ(r.Result, -3);
    EXPECT_EQ(r.Message, "");
    EXPECT_FALSE(r.__isset.Message);
}

// Decoding a zero Slot and an empty Name gives the values a new record has, but sets a flag that
// the new record lacks. Equality compares values alone, so code that cares about presence must
// look at the flags itself.
TEST(DecodeRules, EqualityIgnoresPresenceFlags) {
    ks::Booster a;
    ks::Booster b = decode<ks::Booster>(cat({byte(10, 0), str(16), kStop}));
    EXPECT_TRUE(b.__isset.Slot);
    EXPECT_FALSE(a.__isset.Slot);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.Name = "x";
    EXPECT_FALSE(a == b);
}

// Uses the overload that takes a path and decodes the contents of the file. A single stop byte is
// a complete record, so each field must come out as construction left it.
TEST(DecodeRules, PackageSettingsFileWithOnlyAStopByte) {
    const std::string path = ::testing::TempDir() + "/sp_stop_only.dat";
    {
        // The inner scope closes the stream and so flushes the byte to disk before the file is
        // opened for reading. Binary mode keeps the byte from being translated.
        std::ofstream out(path, std::ios::binary);
        out.put('\0');
    }
    ks::PackageSpecial p;
    Thriftserialize::deserialize(&p, path.c_str());
    std::remove(path.c_str());
    EXPECT_EQ(p.Language, "CN");
    EXPECT_EQ(p.ChannelName, "");
    EXPECT_EQ(p.GType, 0);
    EXPECT_FALSE(p.Use3rdAccount || p.Use3rdAccountType2 || p.Use3rdSplash || p.UseLDRes ||
                 p.UseUserCenter || p.UseLogout);
    // Covers the fields not named above, as far as equality compares them.
    EXPECT_TRUE(p == ks::PackageSpecial());
}
