// How a reply is read: undeclared ids and wrong wire types are skipped,
// a repeated field or map key keeps the later value, an enumeration value
// without a name is kept, and read and write report the bytes they moved.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "CallsTestSupport.h"
#include "getAchievementParams_types.h"
#include "getGuildList_types.h"
#include "getNoticeCount_types.h"
#include "verifyAchievements_types.h"

namespace tr = kickvale::transport;
using wire::encode;
using wire::hex;

namespace {

// Parses the hex text and reads it into a default-constructed T, so a field missing from the text
// still holds its default in the result. Callers must name T, since it cannot be deduced from the
// body.
template <class T>
T decoded(const std::string& body) {
    std::vector<uint8_t> bytes = hex(body);
    T r;
    Thriftserialize::deserialize(&r, bytes.data(), static_cast<int>(bytes.size()));
    return r;
}

// Each check builds its own record, which lets one table hold replies of unrelated types.
struct RuleCase {
    const char* rule;
    std::function<void()> check;
};

}  // namespace

TEST(CallDecodeRules, RepliesAreReadByTheFamilyRules) {
    const std::vector<RuleCase> cases = {
        {"an undeclared id is skipped and later fields still read",
         [] {
             // Id 0x63 carries a three-byte string that is stepped over by its length. Id 10 is a
             // struct holding the i16 7 at id 20; the first 00 ends that struct and the second
             // ends the reply.
             auto r = decoded<tr::getNoticeCount::Response>(
                 "03 0001 02  0B 0063 00000003 616263  0C 000A 06 0014 0007 00  00");
             EXPECT_EQ(r.Result, 2);
             EXPECT_EQ(r.NoticeCount.MailCount, 7);
             EXPECT_TRUE(r.NoticeCount.__isset.MailCount);
             EXPECT_FALSE(r.NoticeCount.__isset.PvPAttackCount);
         }},
        {"a declared id with the wrong wire type is skipped",
         [] {
             // Result travels as a byte (03), but here id 1 arrives as an i32 (08). The skip must
             // consume all four value bytes, or the string at id 2 would be read from the wrong
             // place.
             auto r =
                 decoded<tr::getNoticeCount::Response>("08 0001 00000005  0B 0002 00000001 78  00");
             EXPECT_EQ(r.Result, 0);
             EXPECT_FALSE(r.__isset.Result);
             EXPECT_EQ(r.Message, "x");
         }},
        {"a field sent twice keeps the later value",
         [] {
             // The later byte FF reads as -1 because the wire's byte type is signed.
             auto r = decoded<tr::getNoticeCount::Response>("03 0001 01  03 0001 FF  00");
             EXPECT_EQ(r.Result, -1);
         }},
        {"a repeated map key keeps the later entry",
         [] {
             // The header announces two entries, i16 key to bool, and both use key 3: first true,
             // then false. One entry remains and it is false.
             auto r = decoded<tr::verifyAchievements::Response>(
                 "0D 0005 06 02 00000002  0003 01  0003 00  00");
             ASSERT_EQ(r.AchievementVerifyResult.size(), 1u);
             EXPECT_FALSE(r.AchievementVerifyResult.at(3));
         }},
        {"fields may come in any order",
         [] {
             // The map at id 10 comes before Result at id 1. Its one entry is the string "a" with
             // the double 1.0, whose bits are 3FF0000000000000.
             auto r = decoded<tr::getAchievementParams::Response>(
                 "0D 000A 0B 04 00000001 00000001 61 3FF0000000000000  03 0001 00  00");
             EXPECT_DOUBLE_EQ(r.AchievementParams.at("a"), 1.0);
             EXPECT_TRUE(r.__isset.Result);
         }},
        {"an enumeration value without a name is kept and written back",
         [] {
             tr::getGuildList::Request r;
             r.GuildListType = static_cast<tr::getGuildList::GUILD_LIST_TYPE::type>(7);
             std::vector<uint8_t> bytes = encode(r);
             tr::getGuildList::Request back;
             Thriftserialize::deserialize(&back, bytes.data(), static_cast<int>(bytes.size()));
             EXPECT_EQ(static_cast<int32_t>(back.GuildListType), 7);
             EXPECT_EQ(encode(back), bytes);
         }},
    };
    for (const RuleCase& c : cases) {
        // Names the rule in a failure message, since every case runs through the same loop.
        SCOPED_TRACE(c.rule);
        c.check();
    }
}

TEST(CallDecodeRules, ByteCountsMatchTheBytesMoved) {
    tr::getNoticeCount::Response r;
    r.Message = "hello";
    r.NoticeCount.MailCount = 3;
    auto out = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(out);
    uint32_t written = r.write(&writer);
    std::string bytes = out->getBufferAsString();
    EXPECT_EQ(written, bytes.size());

    std::vector<uint8_t> in(bytes.begin(), bytes.end());
    auto reader = Thriftserialize::boundedReader(in.data(), static_cast<int>(in.size()));
    tr::getNoticeCount::Response back;
    // The read count includes the stop byte, so it equals the whole buffer.
    EXPECT_EQ(back.read(reader.get()), bytes.size());
    EXPECT_EQ(back, r);
}
