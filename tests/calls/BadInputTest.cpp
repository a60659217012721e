// Truncated and hostile reply bodies of the large responses, read directly or,
// for the match, camp, log and cup replies, through the manifest's codec for
// the service id as the client and the test servers read them: the bounded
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
#include "GameResult_types.h"
#include "calcMatch_types.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getChampionshipMatchLog_types.h"
#include "getGlobalVals_types.h"
#include "getPvPMatchDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getUserGameData_types.h"
#include "getUserVals_types.h"
#include "idl/calls/CallManifest.h"
#include "userCamp_types.h"
#include "userQuest_types.h"
#include "userteam_types.h"

namespace tr = kickvale::transport;
using apache::thrift::TException;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TTransportException;
using wire::encode;
using wire::hex;

namespace {

// The decoded record is thrown away, since the callers care only whether reading throws. T cannot
// be deduced from the argument, so the tables name it, as in decode<tr::getUserVals::Response>.
template <class T>
void decode(const std::vector<uint8_t>& bytes) {
    T r;
    Thriftserialize::deserialize(&r, bytes.data(), static_cast<int>(bytes.size()));
}

// The record mixes plain numbers, strings, nested structs and maps with struct, bool and integer
// values, so that cutting its encoding at successive bytes lands in many kinds of header and
// value. Two bag entries make some cuts fall between the elements of one map.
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

// Covers two shapes the game data lacks: a map whose values are themselves containers, and a map
// keyed by strings, where a cut can fall inside a key.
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
    // The length 13 counts P, K, the two escaped bytes and the nine characters of text, without
    // the literal's terminator.
    r.Announcements[7].PackageData = std::string("PK\x03\x04zip bytes", 13);
    return r;
}

// Decodes the way the client and the test servers do: through the
// manifest's codec for the service id, which reads with the bounded reader.
std::function<void(const std::vector<uint8_t>&)> byService(int32_t serviceId) {
    // The id is captured by value because the returned function outlives this call. The decoded
    // message is dropped at once, so what is left to observe is whether decodeResponse throws.
    return [serviceId](const std::vector<uint8_t>& body) {
        CallManifest::shared().decodeResponse(serviceId, body.data(),
                                              static_cast<int>(body.size()));
    };
}

// The result depends on the id alone, so a test can build the expected team again with the same id
// and compare it for equality after a decode.
kickvale::structs::Userteam sampleTeam(int32_t id) {
    kickvale::structs::Userteam t;
    t.Name = "club " + std::to_string(id);
    kickvale::structs::Player p;
    p.PlayerId = id;
    p.Name = "striker";
    p.Level = 12;
    t.Players[id] = p;
    t.CurrentFormationId = 1;
    return t;
}

// Three default rounds put a list of structs with a count of 3 into the encoding. Score0 is 2
// here, which lets a later test tell a decoded score from a marker it stored beforehand.
kickvale::structs::GameResult sampleMatch() {
    kickvale::structs::GameResult g;
    g.InitialHps[0] = 100.5;
    g.InitialHps[1] = 98.0;
    g.Score0 = 2;
    g.Score1 = 1;
    g.RoundRecords.resize(3);
    return g;
}

// Fills tables, lists and nested records of the match reply, among them a whole team and a whole
// match result, so the cuts also reach headers several levels deep.
tr::calcMatch::Response filledMatch() {
    tr::calcMatch::Response r;
    r.Message = "ok";
    tr::calcMatch::PlayerFormInfo form;
    form.PlayerId = 70;
    form.Form = 3;
    form.FormCount = 2;
    form.FormTime = 1700000000;
    r.Id2PlayerFormInfoDic[70] = form;
    r.MatchResult = sampleMatch();
    r.Stars = 3;
    kickvale::structs::Goods g;
    g.Id = 5;
    g.Quantity = 2;
    r.GoodsGot = {g, g};
    r.RobPieces = {g};
    r.UserBase.Id = 9;
    r.UserBase.Name = "me";
    r.oldUserBase = r.UserBase;
    // The inner maps are created by operator[], giving a map of two entries that each hold one
    // more map. The negative amount below shows that values may be signed, unlike counts and
    // lengths.
    r.bothGotFansMoney[tr::calcMatch::MeOp::ME][tr::calcMatch::FansMoney::FANS] = 12;
    r.bothGotFansMoney[tr::calcMatch::MeOp::OP][tr::calcMatch::FansMoney::MONEY] = -40;
    r.opTeam = sampleTeam(71);
    r.CreditGot = 8;
    return r;
}

// Adds a map with floating-point values, so a cut can also fall inside an eight-byte double.
tr::userCamp::Response filledCamp() {
    tr::userCamp::Response r;
    r.CampId = 2;
    r.CountGiftHint = "hint";
    r.VIPClearCDDiscountMap[1] = 0.9;
    r.VIPClearCDDiscountMap[5] = 0.5;
    r.OPTeam = sampleTeam(80);
    r.OPCampUserInfo.Name = "rival";
    return r;
}

tr::getPvPMatchLog::Response filledLogs() {
    tr::getPvPMatchLog::Response r;
    tr::getPvPMatchLog::structPvPMatchLog log;
    log.Id = 4;
    log.opName = "raider";
    // The explicit length is needed because the second byte is zero; built from the bare literal,
    // the string would stop after its first byte.
    log.piecesList = std::string("\x01\x00\x02", 3);
    r.PvPMatchLogList = {log, log};
    return r;
}

tr::getChampionshipMatchLog::Response filledCupLog() {
    tr::getChampionshipMatchLog::Response r;
    r.ChampionshipMatchLog.Id = 11;
    r.ChampionshipMatchLog.UserName0 = "a";
    // Teams and match travel as already serialized bytes inside string fields. The outer decoder
    // sees just a length and a blob, so a cut within one is reported for the string and not for a
    // field of the team or match.
    r.ChampionshipMatchLog.UserTeam0 = Thriftserialize::serializeBinary(sampleTeam(1));
    r.ChampionshipMatchLog.UserTeam1 = Thriftserialize::serializeBinary(sampleTeam(2));
    r.ChampionshipMatchLog.Playback = Thriftserialize::serializeBinary(sampleMatch());
    return r;
}

// Pairs a complete encoding with the reader to use on it, so that direct reads and reads by
// service id share one loop.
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
        {"calcMatch", encode(filledMatch()), byService(200)},
        {"userCamp", encode(filledCamp()), byService(22001)},
        {"getPvPMatchLog", encode(filledLogs()), byService(600)},
        {"getChampionshipMatchLog", encode(filledCupLog()), byService(504)},
    };
    for (const TruncationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The uncut body has to decode first. If it did not, failures on the shorter bodies would
        // prove nothing about the cutting.
        ASSERT_NO_THROW(c.decode(c.whole));
        // Cuts run from 0, an empty body, to size - 1, which lacks just the final stop byte. The
        // full length is left out because it is valid.
        for (size_t cut = 0; cut < c.whole.size(); ++cut) {
            std::vector<uint8_t> part(c.whole.begin(), c.whole.begin() + static_cast<long>(cut));
            // A cut inside a string or container header may also announce more
            // than the shorter input can hold, which the limits report.
            try {
                // A cut inside a fixed-width number runs out of input and gives END_OF_FILE. A cut
                // after two letters of "club" leaves a length of 4 with 2 bytes behind it, which
                // the size check may report as SIZE_LIMIT. An exception of another kind is not
                // caught here and fails the test.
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

// The body is written as hex text, with spaces that merely group the bytes for the reader.
struct HostileCase {
    const char* name;
    std::string body;
    std::function<void(const std::vector<uint8_t>&)> decode;
    // Which exception, and its type code.
    bool protocolError;
    // Kept as a plain int because the two exception classes have separate enums whose numbers
    // overlap: 4 is END_OF_FILE for the transport and BAD_VERSION for the protocol. The code is
    // therefore meaningful only together with protocolError.
    int type;
};

// Writes one byte field, then opens depth structs under field 0x63 (99), closes each with a stop
// byte and ends the outer record with one more. Depth 2 gives 03 0001 00, 0C 0063, 0C 0063, 00,
// 00, 00. The bodies are balanced, so nothing but the nesting can be at fault.
std::string nestedUnknownStructs(int depth) {
    std::string s = "03 0001 00 ";
    for (int i = 0; i < depth; ++i) s += "0C 0063 ";
    for (int i = 0; i < depth; ++i) s += "00 ";
    return s + "00";
}

}  // namespace

TEST(CallBadInput, HostileBodiesFailWithTheirError) {
    // In the binary protocol a field starts with a type byte and a two-byte id. The first body's
    // 0D 000F is thus a map in field 15, 08 0C its i32 keys and struct values, and 7FFFFFFF its
    // count. Counts and lengths are signed, so FFFFFFFF reads as -1 and gives NEGATIVE_SIZE, while
    // 0000EA60 is 60000 and fails because the input is far too short for it.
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
        {"form table announcing 2^31-1 entries", "03 0001 00  0D 0005 08 0C 7FFFFFFF  00",
         byService(200), true, TProtocolException::SIZE_LIMIT},
        {"fans and money table whose inner map announces 60000 entries",
         "0D 001E 08 0D 00000001  00000000 08 08 0000EA60  00", byService(200), true,
         TProtocolException::SIZE_LIMIT},
        {"match rounds announcing 2^30 records", "0C 000A 0F 0001 0C 40000000  00 00",
         byService(200), true, TProtocolException::SIZE_LIMIT},
        {"goods list with a negative count", "0F 000F 0C FFFFFFFE  00", byService(200), true,
         TProtocolException::NEGATIVE_SIZE},
        {"camp hint longer than the body", "0B 005F 7FFFFFF0 41 42  00", byService(22001), true,
         TProtocolException::SIZE_LIMIT},
        {"discount map within the count limit but past the input", "0D 0064 08 04 00001000  00",
         byService(22001), true, TProtocolException::SIZE_LIMIT},
        {"match log pieces with a negative length", "0F 000A 0C 00000001  0B 0028 FFFFFFFF  00  00",
         byService(600), true, TProtocolException::NEGATIVE_SIZE},
        {"cup replay blob longer than the body", "0C 000A  0B 0037 00100000 00  00  00",
         byService(504), true, TProtocolException::SIZE_LIMIT},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body = hex(c.body);
        try {
            c.decode(body);
            // Returning without an exception is itself a failure; the checks on the error run only
            // in the handlers below.
            ADD_FAILURE() << "hostile body decoded";
        } catch (const TProtocolException& e) {
            // Checks the class before the code, because an equal number from the other exception
            // class would be a different error.
            EXPECT_TRUE(c.protocolError) << e.what();
            EXPECT_EQ(e.getType(), c.type) << e.what();
        } catch (const TTransportException& e) {
            EXPECT_FALSE(c.protocolError) << e.what();
            EXPECT_EQ(e.getType(), c.type) << e.what();
        }
    }
}

// deserializeFresh reports a broken body by returning false and filling the error text, where the
// plain deserialize used above throws. The body lacks its last three bytes, so the failure comes
// after most of the record has been read.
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

TEST(CallBadInput, ABrokenReplayBlobLeavesTheReplyReadable) {
    // The reply itself is sound; only the match inside it cannot be decoded,
    // which the replay reports instead of starting.
    tr::getPvPMatchDetail::Response r;
    r.PvPMatchDetail.Id = 3;
    r.PvPMatchDetail.myTeam = Thriftserialize::serializeBinary(sampleTeam(5));
    const std::string match = Thriftserialize::serializeBinary(sampleMatch());
    // Dropping two bytes removes the end of the match, including its stop byte, while the outer
    // string's length is written for the shortened blob and so stays correct.
    r.PvPMatchDetail.playback = match.substr(0, match.size() - 2);
    // Eight bytes that open a list of structs in field 1 and announce 2^31-1 of them, with no
    // element following. The length is given because the second byte is zero.
    r.PvPMatchDetail.opTeam = std::string("\x0F\x00\x01\x0C\x7F\xFF\xFF\xFF", 8);
    const std::vector<uint8_t> body = encode(r);

    std::unique_ptr<CallMessage> decoded =
        CallManifest::shared().decodeResponse(601, body.data(), static_cast<int>(body.size()));
    // The pointer refers to the record held by decoded, which must stay alive for as long as
    // detail is used.
    const auto* detail = decoded->as<tr::getPvPMatchDetail::Response>();
    ASSERT_NE(detail, nullptr);
    // Equality covers the damaged blobs too: they are carried byte for byte and are not looked
    // into until deserializeBinary is called on them.
    EXPECT_EQ(*detail, r);

    kickvale::structs::Userteam mine;
    EXPECT_TRUE(Thriftserialize::deserializeBinary(detail->PvPMatchDetail.myTeam, &mine));
    EXPECT_EQ(mine, sampleTeam(5));
    kickvale::structs::GameResult playback;
    // A marker that differs from the encoded score of 2. The score lies ahead of the missing bytes
    // or not, but either way a 7 afterwards shows that the failed decode did not store over it.
    playback.Score0 = 7;
    EXPECT_FALSE(Thriftserialize::deserializeBinary(detail->PvPMatchDetail.playback, &playback));
    EXPECT_EQ(playback.Score0, 7);
    kickvale::structs::Userteam theirs;
    EXPECT_FALSE(Thriftserialize::deserializeBinary(detail->PvPMatchDetail.opTeam, &theirs));
    EXPECT_EQ(theirs, kickvale::structs::Userteam());
}

// The same promise for the match reply, with five bytes missing. No error string is passed here,
// so callers may leave that argument out.
TEST(CallBadInput, FreshMatchDecodeLeavesTheTargetUntouched) {
    const tr::calcMatch::Response kept = filledMatch();
    const std::vector<uint8_t> whole = encode(kept);
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 5);
    tr::calcMatch::Response target = kept;
    EXPECT_FALSE(
        Thriftserialize::deserializeFresh(&target, cut.data(), static_cast<int>(cut.size())));
    EXPECT_EQ(target, kept);
}
