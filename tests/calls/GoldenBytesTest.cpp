// Hand-computed bytes of requests, one row per envelope form, rows whose IDL
// defaults the senders rely on, and the values senders put into narrow fields;
// each row also reads back into the record it came from.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CallsTestSupport.h"
#include "answerWinningQuestions_types.h"
#include "buyStimulant_types.h"
#include "calcMatch_types.h"
#include "confirmJoinGuild_types.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionships_types.h"
#include "getGacha_types.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "getUserBriefPlayers_types.h"
#include "getUserLoginInfo_types.h"
#include "getUserProfileFromGUID_types.h"
#include "getUserVals_types.h"
#include "levelUp_types.h"
#include "promoteGuildManager_types.h"
#include "readMail_types.h"
#include "receiveChapterHardMoney_types.h"
#include "refreshWipeOutCount_types.h"
#include "searchOpponent_types.h"
#include "setTutorialFlags_types.h"
#include "signUpChampion_types.h"
#include "startTrainroom_types.h"
#include "userCamp_types.h"
#include "userQuest_types.h"
#include "wipeOut_types.h"

namespace tr = kickvale::transport;
using callstest::kDefaultClientInfo;
using wire::encode;
using wire::hex;

namespace {

// The two closures hide the record type, so requests of different types fit in one table. The
// expected bytes stay as hex text until the encoding test parses them.
struct GoldenRow {
    const char* name;
    std::function<std::vector<uint8_t>()> encode;
    std::string expected;
    // Decodes the bytes into a fresh record of the row's type: true when it
    // equals the encoded one and the read consumed every byte.
    std::function<bool(const std::vector<uint8_t>&)> decodesBack;
};

// Builds a row from a function that makes the record. That function runs again for each encode and
// each comparison, so it must return an equal record every time and depend on no changing state.
template <class T>
GoldenRow row(const char* name, std::function<T()> make, std::string expected) {
    // Both closures hold their own copy of make, because they outlive this call inside the table.
    return GoldenRow{name, [make] { return encode(make()); }, std::move(expected),
                     [make](const std::vector<uint8_t>& bytes) {
                         T back;
                         auto proto = Thriftserialize::boundedReader(
                             bytes.data(), static_cast<int>(bytes.size()));
                         const uint32_t consumed = back.read(proto.get());
                         // Comparing the count as well as the record catches a read that stops
                         // early: leftover bytes after the stop byte would fail the row even if
                         // all the fields matched.
                         return consumed == bytes.size() && back == make();
                     }};
}

// A row for a record in which nothing is set. Its bytes show that plain fields are written even
// when their presence flag is clear, so a zero UserId still takes up seven bytes: type, two-byte
// id and four-byte value.
template <class T>
GoldenRow defaultRow(const char* name, std::string expected) {
    return row<T>(
        name, [] { return T(); }, std::move(expected));
}

// 0C 0001 opens a struct at id 1, and the text it joins ends with that struct's own stop byte. The
// enclosing request still needs its own 00, which each row adds at its end. The envelope strings
// below are built from this one, so it has to be defined before them: constants in one source file
// are initialized in order of definition.
const std::string kClientInfoField = std::string("0C 0001 ") + kDefaultClientInfo;
// ClientInfo at 1, UserId at 5.
const std::string kEnvelope = kClientInfoField + " 08 0005 00000000";
// ClientInfo at 1, UserId at 2.
const std::string kEnvelopeUserId2 = kClientInfoField + " 08 0002 00000000";

// The table is built on the first call and then shared by both table tests. Expected strings list
// the fields by ascending id, each as a type byte, a two-byte id and a big-endian value. A new row
// is picked up by the encoding test and the decoding test alike.
const std::vector<GoldenRow>& goldenRows() {
    static const std::vector<GoldenRow> rows = {
        defaultRow<tr::getUserBase::Request>("getUserBase: standard envelope", kEnvelope + " 00"),
        defaultRow<tr::readMail::Request>("readMail: envelope alone", kEnvelope + " 00"),
        defaultRow<tr::getUserVals::Request>("getUserVals: UserId at 2", kEnvelopeUserId2 + " 00"),
        defaultRow<tr::getGlobalVals::Request>("getGlobalVals: UserId at 2, own field 5",
                                               kEnvelopeUserId2 + " 0B 0005 00000000 00"),
        defaultRow<tr::getUserProfileFromGUID::Request>(
            "getUserProfileFromGUID: ClientInfo without UserId",
            kClientInfoField + " 0B 0005 00000000  08 000A 00000000  00"),
        defaultRow<tr::getUserLoginInfo::Request>("getUserLoginInfo: neither ClientInfo nor UserId",
                                                  "0F 0005 08 00000000  00"),
        defaultRow<tr::getTutorialFlags::Request>("getTutorialFlags (23000): envelope only",
                                                  kEnvelope + " 00"),
        defaultRow<tr::setTutorialFlags::Request>("setTutorialFlags (23001): envelope and flags",
                                                  kEnvelope + " 0B 000A 00000000 00"),
        defaultRow<tr::getGuildDetail::Request>("getGuildDetail: GuildId -1",
                                                kEnvelope + " 08 000A FFFFFFFF 00"),
        defaultRow<tr::getBroadcasting::Request>("getBroadcasting: IsGlobal false",
                                                 kEnvelope + " 02 000A 00 00"),
        defaultRow<tr::getUserBriefPlayers::Request>(
            "getUserBriefPlayers: current team, instance 0",
            kEnvelope + " 08 000A 00000000  08 000F 00000000  00"),
        defaultRow<tr::userQuest::Request>(
            "userQuest: both options undefined",
            kEnvelope + " 0C 000A 08 000A 00000000 02 0014 00 00  0C 0014 08 000A 00000000 02 0014 "
                        "00 00  00"),
        defaultRow<tr::getAnnouncements::Request>("getAnnouncements: no ids held, an empty map",
                                                  kEnvelope + " 0D 000A 08 08 00000000 00"),
        row<tr::confirmJoinGuild::Request>(
            "confirmJoinGuild: ACCEPT is 1",
            [] {
                // UserIdConfirm, GuildId and ConfirmResult land at ids 10, 15 and 20. The
                // enumeration is written as an i32, so ACCEPT becomes 00000001.
                tr::confirmJoinGuild::Request r;
                r.UserIdConfirm = 8;
                r.GuildId = 3;
                r.ConfirmResult = tr::confirmJoinGuild::CONFIRM_RESULT::ACCEPT;
                return r;
            },
            kEnvelope + " 08 000A 00000008  08 000F 00000003  08 0014 00000001  00"),
        row<tr::promoteGuildManager::Request>(
            "promoteGuildManager: DEGRADE is 0",
            [] {
                tr::promoteGuildManager::Request r;
                // Zero is a real choice here, and it is written out in full as an i32 at id 20
                // rather than left off the wire.
                r.PromoteResult = tr::promoteGuildManager::PROMOTE_RESULT::DEGRADE;
                return r;
            },
            kEnvelope + " 08 000A 00000000  08 000F 00000000  08 0014 00000000  00"),
        // The growth, match, camp, ladder, cup and shop requests: the envelopes
        // with the user id at 5 or, for the match and wipe-out calls, at 2; IDL
        // defaults on the wire; nested optional values; and the values senders
        // put into narrow fields.
        defaultRow<tr::buyStimulant::Request>("buyStimulant, envelope only",
                                              kClientInfoField + " 08 0005 00000000  00"),
        defaultRow<tr::calcMatch::Request>(
            "calcMatch, user id at 2",
            kClientInfoField +
                " 08 0002 00000000  08 000A 00000000  08 000B 00000000  08 000C 00000000  08 000D "
                "00000000"
                "  08 000F 00000000  02 0010 00  0F 0014 08 00000000  00"),
        defaultRow<tr::wipeOut::Request>(
            "wipeOut, user id at 2 and no TeamId0",
            kClientInfoField +
                " 08 0002 00000000  08 000B 00000000  08 000F 00000000  06 0014 0000  00"),
        defaultRow<tr::refreshWipeOutCount::Request>("refreshWipeOutCount, user id at 2 only",
                                                     kClientInfoField + " 08 0002 00000000  00"),
        defaultRow<tr::levelUp::Request>(
            "levelUp, Cheat byte 0 at 100",
            kClientInfoField + " 08 0005 00000000  08 000A 00000000  0F 000F 08 00000000  "
                               "0F 0014 08 00000000  03 0064 00  00"),
        defaultRow<tr::getChampionships::Request>(
            "getChampionships, GuildId -1 and the ordinary cup",
            kClientInfoField + " 08 0005 00000000  08 0006 FFFFFFFF  08 000A 00000000  00"),
        defaultRow<tr::getChampionshipResults::Request>(
            "getChampionshipResults, GuildId -1 and the ordinary cup",
            kClientInfoField +
                " 08 0005 00000000  08 0006 FFFFFFFF  08 000A 00000000  08 000F 00000000  00"),
        defaultRow<tr::userCamp::Request>(
            "userCamp, plain query",
            kClientInfoField +
                " 08 0005 00000000  0C 000A 08 000A 00000000 02 0014 00 00  02 0014 00  00"),
        defaultRow<tr::getPvPMatchLog::Request>(
            "getPvPMatchLog, AttackNotice true",
            kClientInfoField + " 08 0005 00000000  02 000A 01  00"),
        defaultRow<tr::getGacha::Request>(
            "getGacha, IsDirect false",
            kClientInfoField + " 08 0005 00000000  03 000A 00  02 000F 00  00"),
        row<tr::calcMatch::Request>(
            "calcMatch, boosted camp match",
            [] {
                tr::calcMatch::Request r;
                r.UserId = 9;
                r.TeamId0 = 9;
                // A negative id in an i32 field is written in two's complement, so -1 becomes
                // FFFFFFFF at id 11.
                r.TeamId1 = -1;
                r.TeamType0 = tr::calcMatch::MatchTeamType::MTT_USER;
                r.TeamType1 = tr::calcMatch::MatchTeamType::MTT_USER;
                // MODE_CAMP is 15, seen as 0000000F at id 15. The number equals the field id only
                // by coincidence: in 08 000F 0000000F the first 000F is the id and the rest is the
                // value.
                r.MatchMode = kickvale::structs::MatchMode::MODE_CAMP;
                // Rouse is a bool, so it takes one byte, 01, after its header 02 0010.
                r.Rouse = true;
                return r;
            },
            kClientInfoField +
                " 08 0002 00000009  08 000A 00000009  08 000B FFFFFFFF  08 000C 00000000  08 000D "
                "00000000"
                "  08 000F 0000000F  02 0010 01  0F 0014 08 00000000  00"),
        row<tr::calcMatch::Request>(
            "calcMatch, campaign stage with locked pieces",
            [] {
                tr::calcMatch::Request r;
                // Each byte of this value differs, so the expected 00010203 also pins the
                // big-endian byte order.
                r.TeamId1 = 0x10203;
                r.TeamType1 = tr::calcMatch::MatchTeamType::MTT_STORY;
                r.MatchMode = kickvale::structs::MatchMode::MODE_HARD;
                // The list header gives the element type 08 and the count 2, then come 4 and 5 as
                // i32 values. An empty list keeps the same header with count 0, as in the rows
                // above.
                r.PiecesIDsLocked = {4, 5};
                return r;
            },
            kClientInfoField +
                " 08 0002 00000000  08 000A 00000000  08 000B 00010203  08 000C 00000000  08 000D "
                "00000001"
                "  08 000F 00000001  02 0010 00  0F 0014 08 00000002 00000004 00000005  00"),
        row<tr::startTrainroom::Request>(
            "startTrainroom, heavy training as an i32",
            [] {
                tr::startTrainroom::Request r;
                r.UserId = 1;
                // RoomId is a single byte (03 000A 03), while TrainMode just after it takes four
                // bytes, 00000002, for TM_HEAVY. Giving both the same width would shift every
                // later field.
                r.RoomId = 3;
                r.TrainMode = kickvale::structs::TRAIN_MODE::TM_HEAVY;
                r.PlayerId = 7;
                return r;
            },
            kClientInfoField +
                " 08 0005 00000001  03 000A 03  08 000F 00000002  08 0014 00000007  00"),
        row<tr::levelUp::Request>(
            "levelUp, level-down cheat",
            [] {
                tr::levelUp::Request r;
                r.TargetPlayerId = 0x0102;
                // Cheat is a signed byte at id 100 (0064), so -1 is the single byte FF. The two
                // empty lists at ids 15 and 20 are still written before it.
                r.Cheat = -1;
                return r;
            },
            kClientInfoField + " 08 0005 00000000  08 000A 00000102  0F 000F 08 00000000  0F 0014 "
                               "08 00000000  03 0064 "
                               "FF  00"),
        row<tr::answerWinningQuestions::Request>(
            "answerWinningQuestions, timed-out question",
            [] {
                tr::answerWinningQuestions::Request r;
                r.sheetId = 5;
                r.questionId = 6;
                // The answer id is a signed byte, so -1 goes out as FF, while the sheet and
                // question ids before it are i32 values.
                r.answerId = -1;
                return r;
            },
            kClientInfoField +
                " 08 0005 00000000  08 000A 00000005  08 000F 00000006  03 0014 FF  00"),
        row<tr::receiveChapterHardMoney::Request>(
            "receiveChapterHardMoney, chapter 3 in hard mode",
            [] {
                tr::receiveChapterHardMoney::Request r;
                // Chapter and mode share one i16: the chapter times ten, plus 1 for hard mode.
                // Chapter 3 gives 31, which is 001F on the wire.
                r.ChapterId = 3 * 10 + 1;
                return r;
            },
            kClientInfoField + " 08 0005 00000000  06 000A 001F  00"),
    };
    return rows;
}

}  // namespace

// Compares in the encoding direction only. The trace names the row, because all rows share this
// one expectation.
TEST(CallGoldenBytes, RequestsEncodeAsComputed) {
    for (const GoldenRow& row : goldenRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.encode(), hex(row.expected));
    }
}

// Feeds each row its own encoded bytes, not the expected text, so a failure here points at the
// reading side or at equality even when the encoding test fails too.
TEST(CallGoldenBytes, RequestsDecodeBackFromTheirBytes) {
    for (const GoldenRow& row : goldenRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.decodesBack(row.encode()));
    }
}

// Uses two different user ids so that a mix-up between the nested and the outer field would show
// in the bytes.
TEST(CallGoldenBytes, FilledEnvelopeKeepsBothUserIds) {
    // The brief-base request names the user asked about in field 5 while the
    // client info still carries the sender.
    tr::getUserBase::Request r;
    r.ClientInfo.Token = "t";
    r.ClientInfo.UserId = 77;
    r.UserId = 1234;
    // The token is written as length 1 and the byte 74. User id 77 becomes 0000004D inside the
    // client info, and 1234 becomes 000004D2 at the outer id 5. The 00 after the last client-info
    // string closes the nested struct, so the 08 0005 that follows belongs to the request.
    std::string expected =
        std::string("0C 0001 0B 0001 00000001 74  0B 0002 00000000  08 0003 0000004D") +
        "  0B 000A 00000000  0B 000F 00000000  0B 0064 00000000  0B 00C8 00000000  00" +
        "  08 0005 000004D2  00";
    EXPECT_EQ(encode(r), hex(expected));
}

TEST(CallGoldenBytes, LoginInfoReplyHasNoMessageField) {
    tr::getUserLoginInfo::Response r;
    // An empty map is still written with its key type i32 (08), its value type struct (0C) and a
    // count of 0. The bytes go straight from id 1 to id 10.
    EXPECT_EQ(encode(r), hex("03 0001 00  0D 000A 08 0C 00000000  00"));
    // A Message on the wire is an undeclared id and is skipped.
    std::vector<uint8_t> wire = hex("03 0001 05  0B 0002 00000002 6869  00");
    tr::getUserLoginInfo::Response back;
    Thriftserialize::deserialize(&back, wire.data(), static_cast<int>(wire.size()));
    // Result comes before the skipped string and keeps its 5. The map's flag stays clear because
    // no field with id 10 arrived, even though a fresh reply would write that map when encoded.
    EXPECT_EQ(back.Result, 5);
    EXPECT_TRUE(back.__isset.Result);
    EXPECT_FALSE(back.__isset.UserLoginInfoDic);
}

TEST(CallGoldenBytes, EmptyWinLoseTableIsANestedMapHeader) {
    // The enumeration keys travel as i32 and the inner map is the value type.
    tr::searchOpponent::Response r;
    // Only the end of the encoding is compared, as the reply's earlier fields are not the subject
    // here. In the map header, 08 is the i32 key type and 0D says that each value is itself a map.
    // With no entries, the inner map's own types do not appear.
    const std::vector<uint8_t> bytes = encode(r);
    const std::vector<uint8_t> tail = hex("0D 000A 08 0D 00000000  00");
    // Guards the iterator arithmetic below: stepping back further than the buffer's size would be
    // undefined, so the test stops here if the encoding is too short.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<long>(tail.size()), bytes.end()),
              tail);

    // The first index creates the inner map and the second creates its entry. On the wire this is
    // count 1 and key 1 for LOSE, then the inner header 08 08 with count 1, key 1 for MONEY, and
    // -30 as FFFFFFE2.
    r.myWinLoseInfo[tr::searchOpponent::WinLose::LOSE][tr::searchOpponent::FansMoney::MONEY] = -30;
    const std::vector<uint8_t> filled = encode(r);
    const std::vector<uint8_t> filledTail =
        hex("0D 000A 08 0D 00000001  00000001 08 08 00000001 00000001 FFFFFFE2  00");
    EXPECT_EQ(
        std::vector<uint8_t>(filled.end() - static_cast<long>(filledTail.size()), filled.end()),
        filledTail);
}

// Reads a reply whose payload is an i32 at id 3, directly after Message, where 2A is 42. Encoding
// the decoded record must give back the same bytes, which also shows that the reply writes no
// further fields.
TEST(CallGoldenBytes, SignUpReplyCarriesItsPayloadAtField3) {
    tr::signUpChampion::Response r;
    const std::vector<uint8_t> wire =
        hex("03 0001 00  0B 0002 00000002 6F 6B  08 0003 0000002A  00");
    Thriftserialize::deserialize(&r, wire.data(), static_cast<int>(wire.size()));
    EXPECT_EQ(r.Message, "ok");
    EXPECT_EQ(r.CpTeamId, 42);
    EXPECT_TRUE(r.__isset.CpTeamId);
    EXPECT_EQ(encode(r), wire);
}
