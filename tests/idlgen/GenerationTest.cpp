// The build's IDL step: enumerations with a fixed 32-bit underlying type,
// a constants class for every file (thrift's own where the file declares
// constants, an empty one from the build otherwise), and records that encode
// as Thrift binary.
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "genconst_constants.h"
#include "genprobe_constants.h"
#include "genprobe_types.h"

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TMemoryBuffer;
using kickvale::genprobe::Probe;
using kickvale::genprobe::Shade;

namespace {

std::vector<uint8_t> encode(const Probe& p) {
    auto buf = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol proto(buf);
    p.write(&proto);
    uint8_t* data = nullptr;
    uint32_t len = 0;
    buf->getBuffer(&data, &len);
    return {data, data + len};
}

}  // namespace

TEST(IdlGeneration, EnumsHaveFixedInt32UnderlyingType) {
    static_assert(std::is_same_v<std::underlying_type_t<Shade::type>, int32_t>);
    // Any 32-bit value is a defined value of the enumeration.
    Probe p;
    p.Tone = static_cast<Shade::type>(1000);
    Probe back;
    auto bytes = encode(p);
    auto buf = std::make_shared<TMemoryBuffer>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    TBinaryProtocol proto(buf);
    back.read(&proto);
    EXPECT_EQ(static_cast<int32_t>(back.Tone), 1000);
}

TEST(IdlGeneration, EveryFileHasAConstantsClass) {
    // A file without constants gets an empty class and its global from the
    // build's shared constants unit: it must link, and be nothing but a tag.
    using Empty = kickvale::genprobe::genprobeConstants;
    static_assert(std::is_class_v<Empty> && std::is_empty_v<Empty>);
    static_assert(std::is_same_v<decltype(kickvale::genprobe::g_genprobe_constants), const Empty>);
    const void* empty = &kickvale::genprobe::g_genprobe_constants;
    // A file that declares constants keeps thrift's own class, with its values.
    const kickvale::genconst::genconstConstants& declared =
        kickvale::genconst::g_genconst_constants;
    EXPECT_NE(empty, static_cast<const void*>(&declared));
    EXPECT_EQ(declared.Answer, 42);
    EXPECT_EQ(declared.Greeting, "hello");
    EXPECT_EQ(kickvale::genconst::Holder().Value, 42);
}

TEST(IdlGeneration, DefaultsAndPresenceFlags) {
    Probe p;
    EXPECT_EQ(p.Id, -1);
    EXPECT_EQ(p.Flag, 3);
    EXPECT_TRUE(p.__isset.Id);
    EXPECT_TRUE(p.__isset.Flag);
    EXPECT_FALSE(p.__isset.Name);
    EXPECT_FALSE(p.__isset.Counts);
}

TEST(IdlGeneration, DefaultRecordGoldenBytes) {
    // Every field is written, in ascending id, then the stop byte.
    const std::vector<uint8_t> expected = {0x06, 0x00, 0x0A, 0xFF, 0xFF,              // 10 Id = -1
                                           0x0B, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00,  // 20 Name ""
                                           0x08, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x00,  // 30 Tone 0
                                           0x0D, 0x00, 0x28, 0x08, 0x08, 0x00, 0x00,
                                           0x00, 0x00,              // 40 Counts {}
                                           0x03, 0x00, 0x32, 0x03,  // 50 Flag 3
                                           0x00};
    EXPECT_EQ(encode(Probe()), expected);
}
