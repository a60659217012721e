// Truncated and hostile reply bodies for a few large responses: the bounded
// decoder fails at once with the Thrift exception of the fault, never
// crashes and never reserves memory for a count the input cannot hold.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include "CallsTestSupport.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getGlobalVals_types.h"
#include "getUserGameData_types.h"
#include "getUserVals_types.h"
#include "userQuest_types.h"

namespace tr = kickvale::transport;
using apache::thrift::TException;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;
using wire::encode;
using wire::hex;

namespace {

template <class T>
void decode(const std::vector<uint8_t>& bytes) {
    T r;
    Thriftserialize::deserialize(&r, bytes.data(), static_cast<int>(bytes.size()));
}

tr::getUserGameData::Response filledGameData() {
    tr::getUserGameData::Response r;
    r.Result = 0;
    r.Message = "ok";
    r.UserBaseInfo.Id = 9;
    r.UserBaseInfo.Name = "club";
    kickvale::structs::Player p;
    p.PlayerId = 70;
    p.Name = "keeper";
    r.UserTeam.Players[70] = p;
    kickvale::structs::Goods g;
    g.Id = 3;
    g.Quantity = 12;
    r.UserBag[1] = g;
    r.UserBag[2] = g;
    r.UserUnlockedAchievements[5] = true;
    r.PlayersState[70] = 1;
    r.BlockCountDown = 4;
    return r;
}

tr::getUserVals::Response filledUserVals() {
    tr::getUserVals::Response r;
    r.Message = "m";
    r.UserVals.EnergyGiftTime[1] = {43200, 50400};
    r.UserVals.LeadBoardTop1List["pvp"].Name = "top";
    r.UserBase.Name = "me";
    return r;
}

tr::getAnnouncements::Response filledAnnouncements() {
    tr::getAnnouncements::Response r;
    r.Announcements[7].CCBPath = "page.ccbi";
    r.Announcements[7].PackageData = std::string("PK\x03\x04zip bytes", 13);
    return r;
}

struct TruncationCase {
    const char* name;
    std::vector<uint8_t> whole;
    std::function<void(const std::vector<uint8_t>&)> decode;
};

}  // namespace

TEST(CallBadInput, EveryTruncationOfALargeReplyFails) {
    const std::vector<TruncationCase> cases = {
        {"getUserGameData", encode(filledGameData()), decode<tr::getUserGameData::Response>},
        {"getUserVals", encode(filledUserVals()), decode<tr::getUserVals::Response>},
        {"getAnnouncements", encode(filledAnnouncements()), decode<tr::getAnnouncements::Response>},
        {"getGlobalVals", encode(tr::getGlobalVals::Response()),
         decode<tr::getGlobalVals::Response>},
    };
    for (const TruncationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_THROW(c.decode(c.whole));
        for (size_t cut = 0; cut < c.whole.size(); ++cut) {
            std::vector<uint8_t> part(c.whole.begin(), c.whole.begin() + static_cast<long>(cut));
            // A cut inside a string or container header may also announce more
            // than the shorter input can hold, which the limits report.
            try {
                c.decode(part);
                ADD_FAILURE() << "a body cut at " << cut << " of " << c.whole.size() << " decoded";
            } catch (const TTransportException& e) {
                EXPECT_EQ(e.getType(), TTransportException::END_OF_FILE) << "cut " << cut;
            } catch (const TProtocolException& e) {
                EXPECT_EQ(e.getType(), TProtocolException::SIZE_LIMIT) << "cut " << cut;
            }
        }
    }
}

namespace {

struct HostileCase {
    const char* name;
    std::string body;
    std::function<void(const std::vector<uint8_t>&)> decode;
    // Which exception, and its type code.
    bool protocolError;
    int type;
};

std::string nestedUnknownStructs(int depth) {
    std::string s = "03 0001 00 ";
    for (int i = 0; i < depth; ++i) s += "0C 0063 ";
    for (int i = 0; i < depth; ++i) s += "00 ";
    return s + "00";
}

}  // namespace

TEST(CallBadInput, HostileBodiesFailWithTheirError) {
    const std::vector<HostileCase> cases = {
        {"bag map announcing 2^31-1 entries", "03 0001 00  0D 000F 08 0C 7FFFFFFF  00",
         decode<tr::getUserGameData::Response>, true, TProtocolException::SIZE_LIMIT},
        {"achievement map with a negative count", "0D 0014 08 02 FFFFFFFF  00",
         decode<tr::getUserGameData::Response>, true, TProtocolException::NEGATIVE_SIZE},
        {"message longer than the body", "03 0001 00  0B 0002 7FFFFFF0 41  00",
         decode<tr::getUserVals::Response>, true, TProtocolException::SIZE_LIMIT},
        {"message with a negative length", "0B 0002 80000000  00",
         decode<tr::getUserVals::Response>, true, TProtocolException::NEGATIVE_SIZE},
        {"broadcast list within the count limit but past the input", "0F 000A 0C 0000FFFF 00 00",
         decode<tr::getBroadcasting::Response>, true, TProtocolException::SIZE_LIMIT},
        {"quest list of 2^30 records", "0F 000A 0C 40000000  00", decode<tr::userQuest::Response>,
         true, TProtocolException::SIZE_LIMIT},
        {"unknown fields nested past the depth limit", nestedUnknownStructs(200),
         decode<tr::getGlobalVals::Response>, true, TProtocolException::DEPTH_LIMIT},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body = hex(c.body);
        try {
            c.decode(body);
            ADD_FAILURE() << "hostile body decoded";
        } catch (const TProtocolException& e) {
            EXPECT_TRUE(c.protocolError) << e.what();
            EXPECT_EQ(e.getType(), c.type) << e.what();
        } catch (const TTransportException& e) {
            EXPECT_FALSE(c.protocolError) << e.what();
            EXPECT_EQ(e.getType(), c.type) << e.what();
        }
    }
}

TEST(CallBadInput, FreshDecodeLeavesTheTargetUntouched) {
    tr::getUserGameData::Response kept = filledGameData();
    std::vector<uint8_t> whole = encode(kept);
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    tr::getUserGameData::Response target = kept;
    std::string error;
    EXPECT_FALSE(Thriftserialize::deserializeFresh(&target, cut.data(),
                                                   static_cast<int>(cut.size()), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(target, kept);
}
