/*
 * Checks digests and the tags built from them, Base64, zlib compression and the device id. A
 * tagged text is the body followed by its MD5 text, and the tests go round the whole path: append
 * or save, verify, cut the tag off, and load the body as JSON. Damaged, short or missing input
 * must give false, an empty string or an exception, depending on the function. The device id test
 * runs in steps against one fake source that counts how often it is asked.
 */
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "quorvel/util/Compression.h"
#include "quorvel/util/Crypto.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/JsonUtils.h"
#include "support/TempDir.h"

using namespace QuorvelLib;
using testsupport::TempDir;

TEST(Digest, Md5) {
    EXPECT_EQ(getMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(getMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    TempDir dir;
    testsupport::writeText(dir / "f", "abc");
    EXPECT_EQ(getFileMd5((dir / "f").c_str()), "900150983cd24fb0d6963f7d28e17f72");
    // A missing file gives an empty string, which differs from the digest of empty content.
    EXPECT_EQ(getFileMd5((dir / "missing").c_str()), "");
}

TEST(Digest, KeyedTags) {
    const std::string body = "{\"gold\":100}";
    // A position equal to the length puts the key at the start.
    EXPECT_EQ(getMd5(body, "K", static_cast<int>(body.size())), getMd5("K" + body));
    // The key is inserted before the byte at the position: with 3 the digest covers {"g, then K,
    // then the rest.
    EXPECT_EQ(getMd5(body, "K", 3), getMd5(body.substr(0, 3) + "K" + body.substr(3)));
    // A position beyond the end of the text is accepted, and for an empty text the digest covers
    // the key alone.
    EXPECT_EQ(getMd5("", "K", 5), getMd5("K"));

    std::string tagged = getStringWithMd5(body, "key", 4);
    EXPECT_TRUE(checkStringMd5IsValid(tagged, "key", 4));
    EXPECT_FALSE(checkStringMd5IsValid(tagged, "other", 4));
    // An MD5 in hex has 32 digits, so 31 characters cannot even hold the tag.
    EXPECT_FALSE(checkStringMd5IsValid(std::string(31, 'a'), "key", 4));
    // Changes one byte at a time across both the body and the tag. The replacement always differs
    // from the old character, and neither x nor y is a hex digit, so a changed tag cannot still be
    // read as the same number.
    for (size_t i = 0; i < tagged.size(); ++i) {
        std::string changed = tagged;
        changed[i] = changed[i] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(checkStringMd5IsValid(changed, "key", 4)) << i;
    }
    TempDir dir;
    // The returned string is the same text that was written to the file, tag included.
    EXPECT_EQ(saveStringWithMd5(body, "key", 4, (dir / "g").c_str()), tagged);
    EXPECT_TRUE(checkFileMd5IsValid((dir / "g").c_str(), "key", 4));
    EXPECT_FALSE(checkFileMd5IsValid((dir / "missing").c_str(), "key", 4));
    EXPECT_EQ(loadFileAndCutMd5((dir / "g").c_str()), body);
    EXPECT_EQ(getTailMd5FromFile((dir / "g").c_str()), tagged.substr(body.size()));
    // The caller owns the parsed document and frees it with deleteNode. The tag must be cut off
    // before parsing, as it is not part of the JSON.
    JSONNODE doc = loadJsonMd5File((dir / "g").c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(JsonUtils::getSubValueByKey_Int(doc, "gold"), 100);
    JsonUtils::deleteNode(doc);
    EXPECT_EQ(cutMd5("short"), "");
}

// Bodies of 1, 26 and 301 characters cover a very short, a medium and a long text.
TEST(Digest, KeylessTags) {
    for (std::string body : {std::string("a"), std::string("hello world, a longer text"),
                             std::string(300, 'z') + "!"}) {
        std::string tagged = appendStringDefaultMd5(body);
        EXPECT_TRUE(checkStringDefaultMd5IsValid(tagged)) << body;
        // The loop stops at the end of the body, so the bytes of the tag itself are left unchanged
        // here, unlike in the keyed test.
        for (size_t i = 0; i < body.size(); ++i) {
            std::string changed = tagged;
            changed[i] = changed[i] == 'x' ? 'y' : 'x';
            EXPECT_FALSE(checkStringDefaultMd5IsValid(changed)) << body << " at " << i;
        }
    }
    EXPECT_FALSE(checkStringDefaultMd5IsValid(std::string(31, '0')));
    TempDir dir;
    testsupport::writeText(dir / "t", appendStringDefaultMd5("data"));
    EXPECT_TRUE(checkFileDefaultMd5IsValid((dir / "t").c_str()));
}

TEST(Digest, Base64Strings) {
    std::string bytes(100, '\0');
    // The products wrap at 256 (37 * 7 = 259 becomes 3), which spreads the bytes over the range,
    // including zero and values above 127.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::string text = base64Encode(bytes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // 100 bytes make 33 groups of three and one byte left over, so 34 groups of four characters:
    // 136. No line breaks are added at this length.
    EXPECT_EQ(text.size(), 136u);
    EXPECT_EQ(base64Decode(text), bytes);
    std::string abc = "abc";
    EXPECT_EQ(base64Encode(abc), "YWJj");
}

TEST(Crypto, Base64Blocks) {
    char out[256];
    const unsigned char three[] = {'a', 'b', 'c'};
    // Four characters and a newline: unlike base64Encode, this form ends its output with a line
    // break. The terminating zero is not counted.
    EXPECT_EQ(Crypto::encodeBase64(three, 3, out, sizeof out), 5);
    EXPECT_STREQ(out, "YWJj\n");
    unsigned char data[54];
    for (int i = 0; i < 54; ++i) data[i] = static_cast<unsigned char>(i);
    int n = Crypto::encodeBase64(data, 54, out, sizeof out);
    // 54 bytes are 18 groups of three, which give 72 characters. Two newlines follow and both are
    // counted.
    EXPECT_EQ(n, 74);
    EXPECT_EQ(out[72], '\n');
    EXPECT_EQ(out[73], '\n');
    EXPECT_EQ(out[74], '\0');
    unsigned char back[64];
    // The decoder passes over the newlines and returns the number of bytes.
    EXPECT_EQ(Crypto::decodeBase64(out, back, sizeof back), 54);
    EXPECT_EQ(0, memcmp(back, data, 54));
    // Small buffers truncate and stay zero-terminated.
    char tiny[4];
    EXPECT_EQ(Crypto::encodeBase64(three, 3, tiny, sizeof tiny), 3);
    EXPECT_STREQ(tiny, "YWJ");
    unsigned char two[3];
    // One byte of the buffer is kept for the terminating zero, so three bytes hold two decoded
    // ones. A caller needs room for one byte more than the data.
    EXPECT_EQ(Crypto::decodeBase64("YWJj", two, sizeof two), 2);
    EXPECT_EQ(two[2], 0);
    unsigned char digest[16];
    Crypto::MD5("", 0, digest);
    EXPECT_EQ(digest[0], 0xd4);
}

TEST(Compression, RoundTripAndCorruptInput) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "row " + std::to_string(i % 97) + ";";
    // Level 0 stores without compressing, 1 is the fastest and 9 the smallest. Decompression does
    // not need to be told which was used.
    for (int level : {0, 1, 9}) {
        std::string packed = compress_string(text, level);
        EXPECT_EQ(decompress_string(packed), text) << level;
    }
    EXPECT_EQ(decompress_string(compress_string("", 6)), "");
    try {
        decompress_string("this is not zlib data");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match just at the start, so this is a prefix test.
        EXPECT_EQ(std::string(e.what()).rfind("Exception during zlib decompression: (", 0), 0u)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(") "), std::string::npos);
    }
    std::string packed = compress_string(text, 6);
    // Half a stream must raise an error and not return the part that could be unpacked.
    EXPECT_THROW(decompress_string(packed.substr(0, packed.size() / 2)), std::runtime_error);
    try {
        // zlib accepts levels up to 9, so 42 makes the initialisation fail before any data is
        // handled.
        compress_string("x", 42);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "deflateInit failed while compressing.");
    }
}

namespace {
// Stands in for the platform's id source. Its answers can be changed between calls, and asked
// counts the calls of getUUID but not those of getUDID.
class FakeHost : public DeviceIdSource {
public:
    std::string getUUID() override {
        ++asked;
        return mac;
    }
    std::string getUDID() override { return udid; }
    std::string mac;
    std::string udid;
    int asked = 0;
};
}  // namespace

TEST(DeviceId, ComputedOnceFromANonEmptyAnswer) {
    auto host = std::make_shared<FakeHost>();
    setDeviceIdSource(host);
    EXPECT_EQ(getUserUID(), "");
    EXPECT_EQ(getUserUID(), "");
    EXPECT_EQ(host->asked, 2);  // asked again while empty
    host->mac = "00:11:22:33:44:55";
    host->udid = "android-1";
    EXPECT_EQ(getUserUID(), getMd5("00:11:22:33:44:55"));
    // The id computed from the earlier answer is kept, so this change has no effect.
    host->mac = "changed";
    EXPECT_EQ(getUserUID(), getMd5("00:11:22:33:44:55"));
    // Two calls while the answer was empty and one that succeeded; the call after that did not ask
    // again.
    EXPECT_EQ(host->asked, 3);
    EXPECT_EQ(getDeviceUDID(), getMd5("android-1"));
    // Removing the source also drops the remembered id, and leaves none of the fake's answers for
    // other tests.
    setDeviceIdSource(nullptr);
    EXPECT_EQ(getUserUID(), "");
}
