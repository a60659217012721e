// Bytes that cannot be a record: each fails with the library's exception of
// the right kind, at once and without a crash; what was decoded stays.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Chapter_types.h"
#include "achievement_types.h"
#include "announcement_types.h"
#include "booster_types.h"
#include "support/ThriftWire.h"

using namespace wire;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;
namespace ks = kickvale::structs;

namespace {

// Both exception classes number their type codes from zero, so an integer code alone is ambiguous.
// The kind says which class a row expects and so which enumeration its code belongs to.
enum class Kind { Transport, Protocol };

// One malformed input and the failure it must give. Kind, type and message are checked together,
// so an error of the right class but with the wrong code still fails the row.
struct FailRow {
    const char* name;
    // Hides the record type behind a plain function, which lets rows for Booster, ChapterInfo and
    // other records share one vector.
    std::function<void(const Bytes&)> decodeAs;
    Bytes bytes;
    Kind kind;
    int type;             // TTransportException or TProtocolException type code
    const char* message;  // what() must contain this
};

// Gives a decoder that builds a new T on each call, so nothing decoded by one row can reach
// another. It catches nothing: the exception has to travel out to the test loop, which inspects
// it.
template <class T>
std::function<void(const Bytes&)> as() {
    return [](const Bytes& b) {
        T record;
        Thriftserialize::deserialize(&record, b.data(), static_cast<int>(b.size()));
    };
}

// depth records nested inside one another under unknown ids.
Bytes nested(int depth) {
    // Built in two passes: first the opening headers, then the closing stop bytes. nested(2) is
    // two record headers followed by three stop bytes.
    Bytes b;
    for (int i = 0; i < depth; ++i) b = cat({b, hdr(kStruct, 99)});
    // The bound is inclusive because the outermost record needs a stop byte too: depth nested
    // records end with depth + 1 stops.
    for (int i = 0; i <= depth; ++i) b.push_back(0);
    return b;
}

}  // namespace

// Shows where one kind of failure ends and the next begins. A string that claims 5 bytes and has 2
// is an end of file, while one that claims 0x7FFFFFFF is a size limit error. A list of 60000 is
// under the 65536 element cap, so its rows are refused for lack of bytes: 60000 i16 values would
// need 120000 bytes, and none follow the count.
TEST(DecodeFailures, EachFailsWithTheRightException) {
    // Held as an int because FailRow::type stores the codes of both exception classes in one int
    // field.
    const int eof = TTransportException::END_OF_FILE;
    // Not const, since the null pointer row is appended after the table is built. In the hex rows
    // the first byte is the wire type, the next two are the field id and the rest is the value: 0F
    // 00 0A 06 00 00 EA 60 is a list, id 10, of i16 elements, with count 60000.
    std::vector<FailRow> rows = {
        {"empty input", as<ks::Booster>(), {}, Kind::Transport, eof, "No more data to read."},
        {"type byte only", as<ks::Booster>(), hex("0B"), Kind::Transport, eof,
         "No more data to read."},
        {"no stop byte", as<ks::Booster>(), byte(10, 1), Kind::Transport, eof,
         "No more data to read."},
        {"truncated string", as<ks::Booster>(), hex("0B 00 10 00 00 00 05 61 62"), Kind::Transport,
         eof, "No more data to read."},
        {"truncated i32", as<ks::Booster>(), hex("08 00 0E 00 00"), Kind::Transport, eof,
         "No more data to read."},
        {"field header cut after its type and one id byte", as<ks::Booster>(), hex("08 00"),
         Kind::Transport, eof, "No more data to read."},
        {"truncated i32 after a field read in order", as<ks::Booster>(),
         cat({byte(10, 1), byte(12, 1), hex("08 00 0E 00 00")}), Kind::Transport, eof,
         "No more data to read."},
        {"truncated string after a field read in order", as<ks::Booster>(),
         cat({i32(14, 3), hex("0B 00 10 00 00 00 05 61 62")}), Kind::Transport, eof,
         "No more data to read."},
        {"negative string length", as<ks::Booster>(), hex("0B 00 10 FF FF FF FF 00"),
         Kind::Protocol, TProtocolException::NEGATIVE_SIZE, "Negative size"},
        {"negative list count", as<ks::UnlockedAchievements>(), hex("0F 00 0A 06 FF FF FF FE 00"),
         Kind::Protocol, TProtocolException::NEGATIVE_SIZE, "Negative size"},
        {"negative map count", as<ks::ExistIdsObj>(), hex("0D 00 05 08 08 80 00 00 00 00"),
         Kind::Protocol, TProtocolException::NEGATIVE_SIZE, "Negative size"},
        {"list of 0x7FFFFFFF in 8 bytes", as<ks::UnlockedAchievements>(),
         hex("0F 00 0A 06 7F FF FF FF"), Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"list of 0x7FFFFFFF records in 8 bytes", as<ks::ChapterInfo>(),
         hex("0F 00 04 0C 7F FF FF FF"), Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"list of 60000 records in 8 bytes", as<ks::ChapterInfo>(), hex("0F 00 0A 0C 00 00 EA 60"),
         Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"list of 60000 elements of type code 0 in 8 bytes", as<ks::ChapterInfo>(),
         hex("0F 00 0A 00 00 00 EA 60"), Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"list of 60000 i16 in 8 bytes", as<ks::UnlockedAchievements>(),
         hex("0F 00 0A 06 00 00 EA 60"), Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"map of 0x7FFFFFFF entries", as<ks::ExistIdsObj>(), hex("0D 00 05 08 08 7F FF FF FF 00"),
         Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"string of 0x7FFFFFFF bytes", as<ks::Booster>(), hex("0B 00 10 7F FF FF FF 41 00"),
         Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"huge list under an unknown id", as<ks::Booster>(), hex("0F 00 63 08 7F FF FF FF 00"),
         Kind::Protocol, TProtocolException::SIZE_LIMIT, ""},
        {"nesting past the recursion limit", as<ks::Booster>(), nested(70), Kind::Protocol,
         TProtocolException::DEPTH_LIMIT, ""},
        {"unknown type code", as<ks::Booster>(), hex("11 00 63 00 00"), Kind::Protocol,
         TProtocolException::INVALID_DATA, ""},
        {"type byte naming no type (an HTML page)", as<ks::Booster>(), hex("3C 68 74 6D 6C 3E"),
         Kind::Protocol, TProtocolException::INVALID_DATA, "Unknown type code"},
        {"negative type byte", as<ks::Booster>(), hex("FF 00 01 00"), Kind::Protocol,
         TProtocolException::INVALID_DATA, "Unknown type code"},
        {"list element type naming no type", as<ks::Booster>(), hex("0F 00 63 3C 00 00 00 01 00"),
         Kind::Protocol, TProtocolException::INVALID_DATA, "Unknown type code"},
        {"map value type naming no type", as<ks::ExistIdsObj>(),
         hex("0D 00 05 08 C8 00 00 00 01 00"), Kind::Protocol, TProtocolException::INVALID_DATA,
         "Unknown type code"},
        {"set type with a bad element count", as<ks::Booster>(), hex("0E 00 63 08 FF FF FF FF"),
         Kind::Protocol, TProtocolException::NEGATIVE_SIZE, ""},
    };
    // A null pointer with no bytes is the same empty input, never a read
    // through the null pointer.
    rows.push_back({"null pointer, no bytes",
                    [](const Bytes&) {
                        // The lambda ignores its argument and passes the null pointer itself,
                        // because data() of an empty vector may or may not be null. Going through
                        // the empty Bytes of the row would not reliably test this case.
                        ks::Booster record;
                        // The cast gives the null pointer the same byte pointer type that the
                        // other calls pass.
                        Thriftserialize::deserialize(&record, static_cast<const uint8_t*>(nullptr),
                                                     0);
                    },
                    {},
                    Kind::Transport,
                    eof,
                    "No more data to read."});
    // The checks in the loop are EXPECTs, so a row that fails one does not keep the later rows
    // from running.
    for (const FailRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Without this flag, a decode that wrongly succeeds would pass through neither catch block
        // and the row would pass with nothing checked.
        bool thrown = false;
        try {
            // An exception of any other type is not caught here. It leaves the loop, and the test
            // fails without running the rows that follow.
            r.decodeAs(r.bytes);
        } catch (const TTransportException& e) {
            thrown = true;
            EXPECT_EQ(r.kind, Kind::Transport) << e.what();
            // The code is compared as an int to match FailRow::type. It means something only
            // together with the kind checked just before.
            EXPECT_EQ(static_cast<int>(e.getType()), r.type) << e.what();
            // A substring search, so the library may put more text around the expected words.
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        } catch (const TProtocolException& e) {
            thrown = true;
            EXPECT_EQ(r.kind, Kind::Protocol) << e.what();
            EXPECT_EQ(static_cast<int>(e.getType()), r.type) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(thrown);
    }
}

// The counterpart of the nested(70) row above: 60 levels must pass and 70 must fail, which places
// the limit between them without fixing its exact value here. The nested records sit under an
// unknown id, so this exercises the skipping of fields, not the reading of known ones.
TEST(DecodeFailures, NestingUpToTheLimitStillDecodes) {
    ks::Booster b;
    Bytes bytes = nested(60);
    EXPECT_NO_THROW(Thriftserialize::deserialize(&b, bytes.data(), static_cast<int>(bytes.size())));
}

// An error does not roll the record back. A caller that catches the exception holds a partly
// filled record and has to discard it or treat it as incomplete.
TEST(DecodeFailures, FieldsDecodedBeforeTheErrorKeepTheirValues) {
    ks::Booster b;
    // Two complete fields, then a string with id 17 that announces 9 bytes and supplies one, so
    // the failure comes in the middle of the third field.
    const Bytes bytes = cat({byte(10, 4), str(16, "n"), hex("0B 00 11 00 00 00 09 61")});
    EXPECT_THROW(Thriftserialize::deserialize(&b, bytes.data(), static_cast<int>(bytes.size())),
                 TTransportException);
    // Value and flag are checked in pairs, because a completed field must keep both.
    EXPECT_EQ(b.Slot, 4);
    EXPECT_TRUE(b.__isset.Slot);
    EXPECT_EQ(b.Name, "n");
    EXPECT_TRUE(b.__isset.Name);
    // The field being read when the bytes ran out is not marked as read.
    EXPECT_FALSE(b.__isset.Profile);
}

TEST(DecodeFailures, BytesAreReadInPlaceAndLeftUnchanged) {
    const Bytes original = cat({byte(10, 4), str(16, "name"), kStop});
    // A writable copy goes to the decoder and the const original stays aside as the reference.
    // Comparing the two afterwards would reveal a decoder that changed its input.
    Bytes bytes = original;
    ks::Booster b;
    Thriftserialize::deserialize(&b, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(bytes, original);
    EXPECT_EQ(b.Name, "name");
}
