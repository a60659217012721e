// The record codec: exact output, in-place decoding, files and blobs.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clientInfo_types.h"
#include "idl/records/Thriftserialize.h"

using apache::thrift::transport::TTransportException;
using kickvale::structs::structClientInfo;

namespace {

// Fills four fields with non-default values, so a decode that drops one of them compares unequal;
// the other strings stay empty.
structClientInfo sampleInfo() {
    structClientInfo c;
    c.Token = "tok";
    c.Version = "1.0.6";
    c.UserId = 42;
    c.UDID = "u";
    return c;
}

std::string tempPath(const char* name) { return ::testing::TempDir() + "/" + name; }

}  // namespace

TEST(Thriftserialize, SerializeReturnsExactlyTheWrittenBytes) {
    structClientInfo c;
    // Starts at a value no encoding can have, so the length check also proves that serialize wrote
    // to it.
    int length = -1;
    auto bytes = Thriftserialize::serialize(&c, &length);
    // Six empty strings and one i32, each a 3-byte header and 4 bytes, then the stop byte.
    ASSERT_EQ(length, 7 * 7 + 1);
    // 0x0B is the type byte of a string field, which opens the first 3-byte header. The length
    // assertion above has to pass before these two reads index into the buffer.
    EXPECT_EQ(bytes[0], 0x0B);
    EXPECT_EQ(bytes[length - 1], 0x00);
}

TEST(Thriftserialize, SerializeGrowsPastTheInitialBuffer) {
    structClientInfo c;
    c.Token = std::string(5000, 'x');
    int length = 0;
    auto bytes = Thriftserialize::serialize(&c, &length);
    // The text adds its own 5000 bytes and nothing else, because the length prefix is 4 bytes
    // whatever it holds: 50 + 5000 = 5050.
    EXPECT_EQ(length, 7 * 7 + 1 + 5000);
    structClientInfo back;
    Thriftserialize::deserialize(&back, bytes.get(), length);
    EXPECT_EQ(back, c);
}

TEST(Thriftserialize, FileFormReadsTheWholeFile) {
    structClientInfo c = sampleInfo();
    int length = 0;
    auto bytes = Thriftserialize::serialize(&c, &length);
    const std::string path = tempPath("codec_file.dat");
    {
        // The inner block closes the stream before the file is read back; without it the last
        // bytes could still sit in the stream's buffer.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.get()), length);
    }
    structClientInfo back;
    Thriftserialize::deserialize(&back, path.c_str());
    EXPECT_EQ(back, c);
    std::remove(path.c_str());
}

TEST(Thriftserialize, FileFormFailsForAMissingOrEmptyFile) {
    structClientInfo back;
    EXPECT_THROW(Thriftserialize::deserialize(&back, tempPath("no_such_file.dat").c_str()),
                 TTransportException);
    const std::string path = tempPath("codec_empty.dat");
    { std::ofstream out(path, std::ios::binary); }
    // The file exists but holds no bytes, not even a stop byte, so it is refused like the missing
    // one instead of being read as a record of defaults.
    EXPECT_THROW(Thriftserialize::deserialize(&back, path.c_str()), TTransportException);
    std::remove(path.c_str());
}

TEST(Thriftserialize, FreshDecodeAssignsOnlyOnSuccess) {
    structClientInfo c = sampleInfo();
    int length = 0;
    auto bytes = Thriftserialize::serialize(&c, &length);
    structClientInfo target;
    target.Token = "keep";
    std::string error;
    // One byte less cuts off just the stop byte. The fields can all be read, so the failure comes
    // at the very end, when a direct decode would already have overwritten Token.
    EXPECT_FALSE(Thriftserialize::deserializeFresh(&target, bytes.get(), length - 1, &error));
    EXPECT_EQ(target.Token, "keep");
    EXPECT_EQ(error, "No more data to read.");
    EXPECT_TRUE(Thriftserialize::deserializeFresh(&target, bytes.get(), length));
    EXPECT_EQ(target, c);
}

TEST(Thriftserialize, BinaryFieldHelperRefusesEmptyAndBadBlobs) {
    structClientInfo c = sampleInfo();
    const std::string blob = Thriftserialize::serializeBinary(c);
    structClientInfo target;
    target.Token = "keep";
    EXPECT_FALSE(Thriftserialize::deserializeBinary(std::string(), &target));
    EXPECT_FALSE(Thriftserialize::deserializeBinary(blob.substr(0, blob.size() - 1), &target));
    // The bytes are a string header for field 1 followed by a length of -1. The explicit size of 7
    // is needed because the literal contains a zero byte, at which a plain C string would end
    // after 0x0B.
    EXPECT_FALSE(Thriftserialize::deserializeBinary(std::string("\x0B\x00\x01\xFF\xFF\xFF\xFF", 7),
                                                    &target));
    EXPECT_EQ(target.Token, "keep");
    EXPECT_TRUE(Thriftserialize::deserializeBinary(blob, &target));
    EXPECT_EQ(target, c);
}

TEST(Thriftserialize, NegativeInputLengthIsRefused) {
    // A lone stop byte is a complete record with no fields, so the refusal can come from nothing
    // but the length of -1.
    const uint8_t stop = 0;
    structClientInfo back;
    EXPECT_THROW(Thriftserialize::deserialize(&back, &stop, -1), TTransportException);
}
