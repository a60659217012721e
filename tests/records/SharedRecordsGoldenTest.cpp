// Default-constructed shared records encode to the bytes their field tables
// give: every field, in ascending id, with its default or zero value.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "GameResult_constants.h"
#include "GameResult_types.h"
#include "Player_types.h"
#include "SharedRecordDefaults.h"
#include "SymbolSystem_constants.h"
#include "SymbolSystem_types.h"
#include "TeamFormation_types.h"
#include "advanceItem_types.h"
#include "broadcasting_types.h"
#include "campInfo_constants.h"
#include "campInfo_types.h"
#include "campUserInfo_constants.h"
#include "campUserInfo_types.h"
#include "cardPackage_types.h"
#include "cardPriceExp_types.h"
#include "gamblingBundle_constants.h"
#include "gamblingBundle_types.h"
#include "gambling_types.h"
#include "globalVals_constants.h"
#include "globalVals_types.h"
#include "goods_types.h"
#include "guild_types.h"
#include "idl/records/Thriftserialize.h"
#include "mail_types.h"
#include "matchMode_constants.h"
#include "matchMode_types.h"
#include "option_types.h"
#include "paymentPlanBrief_types.h"
#include "reputationChangeItem_types.h"
#include "rewardBrief_types.h"
#include "reward_types.h"
#include "shieldItem_types.h"
#include "shopItem_types.h"
#include "skillLevelItem_types.h"
#include "skillSystem_types.h"
#include "support/ThriftWire.h"
#include "tacticsSystem_types.h"
#include "trainRoomItem_types.h"
#include "userBriefInfo_types.h"
#include "userbase_types.h"
#include "userteam_types.h"
#include "vipItem_types.h"
#include "winningQuestion_types.h"

using namespace wire;
namespace ks = kickvale::structs;

namespace {

// Wraps "construct a T and encode it" in a std::function whose type does not mention T. That lets
// records of unrelated classes share one table column, with the class named only in the template
// argument of each row.
template <class T>
std::function<Bytes()> fresh() {
    // The lambda captures nothing and builds its record when called, not when the table is built.
    // Each call therefore starts from a new object, and no state from an earlier row or test can
    // reach the bytes.
    return [] { return encode(T()); };
}

// Pairs what the record class really writes with what its field table says it should write. The
// expected side never goes through the record class, so a default changed in the class alone shows
// up as a mismatch.
struct GoldenCase {
    // Points at a string literal, which lives for the whole program, so copying a case is fine. It
    // is there to label failures.
    const char* name;
    // Runs inside the test loop, unlike expected, which is already filled in when the table is
    // built.
    std::function<Bytes()> encodeFresh;
    Bytes expected;
};

// Builds the whole table anew on each call and returns it by value. Records that others embed take
// their bytes from the defaults functions, so a row for a container and the row for its part rest
// on the same expectation: structUserBriefBase, UserBriefInfo and structGuildMember all use
// userBriefBase(). One wrong default can therefore fail several rows, and the row for the embedded
// record itself is the place to look first.
std::vector<GoldenCase> goldenCases() {
    // Rows do not depend on each other, so their order is free, but inside a row the Rec calls
    // must follow the wire order. Empty lists and maps name their element types because those are
    // written even with a count of zero: kI32 in place of kStruct would fail the row. The OptI32
    // row spells out its twelve bytes directly, so it checks the encoder without going through
    // Rec.
    return {
        {"Skill", fresh<ks::Skill>(), Rec().i16(1, 0).byte(5, 0).done()},
        {"Player", fresh<ks::Player>(), defaults::player()},
        {"Goods", fresh<ks::Goods>(), defaults::goods()},
        {"structGoodsList", fresh<ks::structGoodsList>(), Rec().list(1, kStruct).done()},
        {"TeamFormation", fresh<ks::TeamFormation>(),
         Rec().i32(1, 0).rec(2, Rec().map(1, kI16, kI64).done()).i32(3, 0).done()},
        {"Userteam", fresh<ks::Userteam>(), defaults::userteam()},
        {"Userbase", fresh<ks::Userbase>(), defaults::userbase()},
        {"structUserBriefBase", fresh<ks::structUserBriefBase>(), defaults::userBriefBase()},
        {"structPlayerBrief", fresh<ks::structPlayerBrief>(),
         Rec().i32(1, 0).i32(2, 0).str(4).i32(30, 0).i32(32, 0).str(35).done()},
        {"structGoodsBrief", fresh<ks::structGoodsBrief>(),
         Rec()
             .i32(1, 0)
             .i32(2, 0)
             .str(5)
             .i32(6, 0)
             .byte(10, 0)
             .i32(15, 0)
             .str(16)
             .i32(20, 0)
             .done()},
        {"UserBriefInfo", fresh<ks::UserBriefInfo>(),
         Rec()
             .rec(1, defaults::userBriefBase())
             .i16(4, 0)
             .map(5, kI16, kStruct)
             .map(10, kI32, kStruct)
             .map(15, kByte, kMap)
             .done()},
        {"structRewardBrief", fresh<ks::structRewardBrief>(), defaults::rewardBrief()},
        {"structRewards", fresh<ks::structRewards>(),
         Rec()
             .i32(1, 0)
             .i32(2, 0)
             .i32(3, 0)
             .i32(4, 0)
             .i32(5, 0)
             .i32(6, 0)
             .i16(7, 0)
             .i32(8, 0)
             .i32(9, 0)
             .map(10, kI32, kStruct)
             .byte(11, 0)
             .list(15, kStruct)
             .done()},
        {"PassiveSkillInfo", fresh<ks::PassiveSkillInfo>(),
         Rec()
             .str(10)
             .str(11)
             .i16(12, 0)
             .str(13)
             .str(14)
             .str(15)
             .str(16)
             .boolean(20, false)
             .list(21, kDouble)
             .i32(22, 0)
             .boolean(23, false)
             .i16(40, 0)
             .done()},
        {"ActiveSkillInfo", fresh<ks::ActiveSkillInfo>(),
         Rec()
             .str(10)
             .str(11)
             .i16(12, 0)
             .str(13)
             .str(14)
             .str(15)
             .str(16)
             .str(17)
             .str(18)
             .i32(19, 0)
             .str(20)
             .boolean(31, false)
             .list(32, kDouble)
             .list(34, kDouble)
             .i16(40, 0)
             .done()},
        {"SkillSystem", fresh<ks::SkillSystem>(), defaults::skillSystem()},
        {"TacticsInfo", fresh<ks::TacticsInfo>(),
         Rec()
             .str(1)
             .str(2)
             .str(3)
             .str(10)
             .str(11)
             .str(12)
             .str(13)
             .str(20)
             .str(21)
             .str(22)
             .str(23)
             .str(30)
             .str(31)
             .str(32)
             .str(33)
             .str(40)
             .str(41)
             .str(42)
             .str(43)
             .str(50)
             .str(51)
             .str(52)
             .str(53)
             .str(60)
             .str(61)
             .str(62)
             .str(63)
             .i16(100, 0)
             .str(101)
             .dbl(102, kDouble0)
             .done()},
        {"TacticsSystem", fresh<ks::TacticsSystem>(), Rec().map(1, kString, kStruct).done()},
        {"Symbol", fresh<ferv::Symbol>(),
         Rec().i32(10, 0).str(20).i32(30, 0).i32(40, 0).boolean(50, false).done()},
        {"SymbolSystem", fresh<ferv::SymbolSystem>(), defaults::symbolSystem()},
        {"skillLevelCostItem", fresh<ks::skillLevelCostItem>(), Rec().i32(10, 0).i32(15, 0).done()},
        {"skillLevelCost", fresh<ks::skillLevelCost>(), defaults::skillLevelCost()},
        {"structVipItem", fresh<ks::structVipItem>(),
         Rec()
             .i32(1, 0)
             .i16(5, 0)
             .i16(6, 0)
             .byte(15, 0)
             .byte(20, 0)
             .i16(21, 0)
             .byte(22, 0)
             .byte(23, 0)
             .i32(25, 0)
             .i32(30, 0)
             .byte(35, 0)
             .byte(40, 0)
             .i16(50, 0)
             .i16(60, 0)
             .done()},
        {"gridCardPrice", fresh<ks::gridCardPrice>(), defaults::grid()},
        {"gridCardExpNeed", fresh<ks::gridCardExpNeed>(), defaults::grid()},
        {"ShieldItem", fresh<ks::ShieldItem>(),
         Rec().byte(1, 0).i16(5, 0).i32(10, 0).str(15).done()},
        {"structCardPackage", fresh<ks::structCardPackage>(),
         Rec()
             .i32(1, 0)
             .i32(5, 0)
             .i16(6, 0)
             .byte(10, 0)
             .str(11)
             .str(15)
             .str(20)
             .list(25, kStruct)
             .list(30, kStruct)
             .done()},
        {"structAdvanceItem", fresh<ks::structAdvanceItem>(),
         Rec()
             .i16(1, 0)
             .i32(5, 10000)
             .i32(6, 10)
             .byte(8, 0)
             .byte(10, 6)
             .byte(11, 20)
             .i16(12, 1)
             .byte(15, 0)
             .byte(16, 0)
             .dbl(20, kDouble1_05)
             .byte(25, 0)
             .done()},
        {"ShopItem", fresh<ks::ShopItem>(),
         Rec().str(10).i16(15, 0).i16(20, 0).i16(25, 0).str(30).done()},
        {"structPaymentPlanBrief", fresh<ks::structPaymentPlanBrief>(),
         Rec()
             .str(10)
             .i32(20, 0)
             .str(30)
             .rec(40, defaults::rewardBrief())
             .rec(50, defaults::rewardBrief())
             .i16(60, 0)
             .str(70)
             .done()},
        {"structTrainRoomLevel", fresh<ks::structTrainRoomLevel>(),
         Rec()
             .byte(1, 0)
             .i32(5, 0)
             .i32(10, 0)
             .i32(11, 0)
             .i32(15, 0)
             .i16(16, 0)
             .i16(20, 0)
             .i16(25, 0)
             .done()},
        {"structTrainRoomItem", fresh<ks::structTrainRoomItem>(),
         Rec()
             .byte(1, 0)
             .byte(2, 0)
             .boolean(5, false)
             .i16(10, 0)
             .i16(15, 0)
             .i32(20, 0)
             .byte(25, 0)
             .i32(30, 0)
             .i32(35, 0)
             .i32(40, 0)
             .i16(45, 0)
             .i32(46, 0)
             .done()},
        {"GamblingMatch", fresh<ks::GamblingMatch>(),
         Rec()
             .i32(10, 0)
             .i32(20, 0)
             .byte(30, 0)
             .byte(31, 0)
             .dbl(40, kDouble0)
             .dbl(41, kDouble0)
             .dbl(42, kDouble0)
             .i32(50, 0)
             .str(60)
             .str(61)
             .str(70)
             .str(71)
             .str(80)
             .str(81)
             .done()},
        {"UserGamblingMatchInfo", fresh<ks::UserGamblingMatchInfo>(),
         Rec().i32(10, 0).i32(20, 0).i32(21, 0).i32(22, 0).i32(30, 0).byte(31, 0).done()},
        {"GamblingBundle", fresh<kickvale::gamblingBundle::GamblingBundle>(),
         Rec().byte(10, 0).i32(20, 0).i32(30, 0).done()},
        {"structCampUserInfo", fresh<kickvale::campUserInfo::structCampUserInfo>(),
         Rec().i32(1, 0).str(5).i32(10, 0).i32(15, 0).i32(20, 0).i32(25, 0).str(30).done()},
        {"structCampInfo", fresh<kickvale::campInfo::structCampInfo>(),
         Rec()
             .i32(1, 0)
             .i32(2, 0)
             .str(5)
             .str(10)
             .i32(15, 0)
             .i32(20, 0)
             .i32(30, 0)
             .i32(40, 0)
             .done()},
        // The option records write Value even when IsDefined is false.
        {"OptI32",
         fresh<ks::OptI32>(),
         {0x08, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x14, 0x00, 0x00}},
        {"OptString", fresh<ks::OptString>(), Rec().str(10).boolean(20, false).done()},
        {"OptI16", fresh<ks::OptI16>(), Rec().i16(10, 0).boolean(20, false).done()},
        {"OptByte", fresh<ks::OptByte>(), Rec().byte(10, 0).boolean(20, false).done()},
        {"OptBool", fresh<ks::OptBool>(), Rec().boolean(10, false).boolean(20, false).done()},
        {"OptDouble", fresh<ks::OptDouble>(), Rec().dbl(10, kDouble0).boolean(20, false).done()},
        {"structRCItem", fresh<ks::structRCItem>(),
         Rec()
             .i32(1, 0)
             .i32(5, 0)
             .str(6)
             .rec(10, defaults::rewardBrief())
             .i32(15, 0)
             .i32(16, 0)
             .done()},
        {"ABroadcasting", fresh<ks::ABroadcasting>(), Rec().i32(1, 0).str(4).i32(10, 0).done()},
        {"structAnswer", fresh<ks::structAnswer>(),
         Rec().byte(1, 0).str(4).boolean(10, false).boolean(15, false).done()},
        {"structQuestion", fresh<ks::structQuestion>(),
         Rec()
             .i32(1, 0)
             .boolean(2, false)
             .boolean(3, false)
             .str(5)
             .str(10)
             .map(15, kI32, kStruct)
             .done()},
        // An empty question list still carries its element type, record.
        {"structSheet", fresh<ks::structSheet>(),
         Rec()
             .i32(1, 0)
             .list(5, kStruct)
             .i32(10, 0)
             .rec(15, Rec().i32(1, 0).i32(5, 0).i32(10, 0).done())
             .done()},
        {"AMail", fresh<ks::AMail>(),
         Rec()
             .i32(1, 0)
             .str(10)
             .str(20)
             .i32(30, 0)
             .i32(40, 0)
             .rec(50, defaults::rewardBrief())
             .done()},
        {"structGuildBase", fresh<ks::structGuildBase>(), defaults::guildBase()},
        {"structGuildMember", fresh<ks::structGuildMember>(),
         Rec()
             .i32(1, 0)
             .rec(5, defaults::userBriefBase())
             .i32(10, 0)
             .byte(20, 0)
             .i16(40, 0)
             .byte(50, 0)
             .i32(60, 0)
             .done()},
        // No members, but still a whole embedded team.
        {"structGuildDetail", fresh<ks::structGuildDetail>(),
         Rec()
             .rec(1, defaults::guildBase())
             .list(10, kStruct)
             .rec(20, defaults::userteam())
             .done()},
        {"RoundRecord", fresh<ks::RoundRecord>(), defaults::roundRecord()},
        {"PenaltyRecord", fresh<ks::PenaltyRecord>(), Rec().i32(10, 0).boolean(20, false).done()},
        {"UserActionResult", fresh<ks::UserActionResult>(), Rec().list(1, kDouble).done()},
        {"GameResult", fresh<ks::GameResult>(),
         Rec()
             .list(1, kStruct)
             .map(2, kI32, kDouble)
             .i16(10, 0)
             .i16(20, 0)
             .i16(30, 0)
             .i16(40, 0)
             .i16(41, 0)
             .list(50, kStruct)
             .list(51, kStruct)
             .dbl(60, kDouble0)
             .dbl(61, kDouble0)
             .done()},
        {"structOnlineRewards", fresh<ks::structOnlineRewards>(),
         Rec().i32(1, 0).rec(5, defaults::rewardBrief()).done()},
        {"structGlobalVals", fresh<ks::structGlobalVals>(), defaults::globalVals()},
    };
}

}  // namespace

// Covers the writing direction for the whole table. The comparison is on complete encodings, so a
// field that is missing, added, moved, renumbered or of another width fails, and so does a default
// that differs.
TEST(SharedRecordsGolden, FreshRecordsEncodeEveryFieldWithItsDefault) {
    // The loop keeps the temporary vector alive until it ends, so binding each case by reference
    // is valid and avoids copying the expected bytes.
    for (const GoldenCase& c : goldenCases()) {
        // The trace lasts until the end of this iteration and adds the record name to a failure
        // below it. Without it, a mismatch would show two byte sequences and not say which record
        // they belong to.
        SCOPED_TRACE(c.name);
        // EXPECT and not ASSERT, so a mismatch does not stop the loop and one run reports each
        // record that differs.
        EXPECT_EQ(c.encodeFresh(), c.expected);
    }
}

// Covers the reading direction for two records: Player, which is flat with many field types, and
// structGuildDetail, which nests other records. Both are altered before decoding, because a
// decoder that did nothing would otherwise leave a fresh record and pass.
TEST(SharedRecordsGolden, FreshRecordsDecodeFromTheirGoldenBytes) {
    // The golden bytes read back into a record equal to a fresh one, so the
    // decoder takes each field's id and wire type as the encoder writes them.
    ks::Player player;
    // The golden bytes carry only empty strings for Player, so the record can equal a fresh one
    // again only if decoding overwrites this name. Thrift readers leave a field alone when its id
    // is not in the input or its wire type does not match, and the changed text would then
    // survive.
    player.Name = "changed";
    Bytes bytes = defaults::player();
    // The length parameter is an int, hence the cast from the container's size type; these
    // encodings are far below its limit. The vector owns the buffer and outlives the call.
    Thriftserialize::deserialize(&player, bytes.data(), static_cast<int>(bytes.size()));
    // Compares against a newly built Player, which ties the expected values to the class's own
    // defaults and checks the other fields along with Name.
    EXPECT_EQ(player, ks::Player());

    // The second case needs the decoder to enter embedded records at fields 1 and 20 and return to
    // the outer record after each.
    ks::structGuildDetail detail;
    // The altered field lies inside the embedded guild record, so it is restored only if field 1
    // is really read as a record. The value 7 is none of the defaults in guildBase(), which are 0,
    // 100, 2, 30 and -1, so it cannot match by chance.
    detail.GuildBase.Symbol = 7;
    // Replaces the Player bytes in the same buffer. The expression repeats the structGuildDetail
    // row of goldenCases(), so a field added to that record has to be added in both places.
    bytes =
        Rec().rec(1, defaults::guildBase()).list(10, kStruct).rec(20, defaults::userteam()).done();
    // Data pointer and size are read again here, since the assignment may have moved the buffer
    // and changed its length.
    Thriftserialize::deserialize(&detail, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(detail, ks::structGuildDetail());
}

// Enumerators reach the wire as plain numbers, so renumbering one would change the meaning of data
// already written while the code still compiled. The test pins a selection of them to literal
// values, then looks at a number without an enumerator and at the name tables.
TEST(SharedRecordsGolden, EnumerationsKeepTheirValues) {
    // Local to this test, since nothing else needs a name with two numbers.
    struct EnumCase {
        const char* name;
        // Enumerators of many different enum types convert to int32_t implicitly, which lets them
        // share one column.
        int32_t actual;
        // Written as a literal in each row and not derived from the enumerator, since otherwise
        // the check would compare the value with itself.
        int32_t expected;
    };
    // The numbers are not positions in a declaration: MODE_EVENT is 2, yet MODE_PVP is 10. They
    // are also unique only within their own enum, as MODE_HARD, FT_CHAMPIONSHIP, TP_NORMAL and
    // ST_ONCE are all 1. A new row should therefore copy its number from the definition and not
    // continue a sequence.
    const EnumCase cases[] = {
        {"MODE_NORMAL", ks::MatchMode::MODE_NORMAL, 0},
        {"MODE_HARD", ks::MatchMode::MODE_HARD, 1},
        {"MODE_EVENT", ks::MatchMode::MODE_EVENT, 2},
        {"MODE_PVP", ks::MatchMode::MODE_PVP, 10},
        {"MODE_PVP_REVENGE", ks::MatchMode::MODE_PVP_REVENGE, 11},
        {"MODE_REPUTATION", ks::MatchMode::MODE_REPUTATION, 12},
        {"MODE_CAMP", ks::MatchMode::MODE_CAMP, 15},
        {"STATE_LOCKED", ks::PLAYER_STATE::STATE_LOCKED, 32},
        {"STATE_TRAIN_ROOM", ks::PLAYER_STATE::STATE_TRAIN_ROOM, 16},
        {"PROPERTY_SKILL", ks::PLAYER_PROPERTY::PROPERTY_SKILL, 4},
        {"Commodity", ks::CategoryType::Commodity, 7},
        {"FT_CHAMPIONSHIP", ks::FORMATION_TYPE::FT_CHAMPIONSHIP, 1},
        {"GR_OWNER", ks::GUILD_ROLE::GR_OWNER, 2},
        {"STATE_RESULT", ks::RoundState::STATE_RESULT, 80},
        {"STATE_PLAYER_FADE_IN", ks::RoundState::STATE_PLAYER_FADE_IN, 36},
        {"TP_LEGEND", ks::PassiveSkillType::TP_LEGEND, 2},
        {"TP_NORMAL", ks::SkillType::TP_NORMAL, 1},
        {"LENGEND", ferv::SymbolType::LENGEND, 3},
        {"TM_READYCLOSE", ks::TRAIN_MODE::TM_READYCLOSE, 3},
        {"FINISHED", ks::GamblingMatchState::FINISHED, 4},
        {"BCT_USER", ks::BC_TYPE::BCT_USER, 3},
        {"ST_ONCE", ks::SHEET_TYPE::ST_ONCE, 1},
        {"MS_ReadReceived", ks::MAIL_STATUS::MS_ReadReceived, 3},
    };
    for (const EnumCase& c : cases) {
        // The name is streamed into the message and printed only on failure, which does the job
        // SCOPED_TRACE does in the byte test. A mismatch does not end the loop.
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // A match mode without an enumerator, such as 7, is a defined value and
    // travels as the i32 it is.
    static_assert(std::is_same_v<std::underlying_type_t<ks::MatchMode::type>, int32_t>);
    // A static_cast does not check that an enumerator exists. The number 7 falls in the gap
    // between MODE_EVENT at 2 and MODE_PVP at 10, so the result is a mode without a name.
    const auto mode = static_cast<ks::MatchMode::type>(7);
    // Converting back must give the same number, so an unknown mode is neither clamped nor
    // replaced by a known one.
    EXPECT_EQ(static_cast<int32_t>(mode), 7);
    // The name tables list the declared enumerators in declaration order.
    EXPECT_EQ(std::string(ferv::_SymbolType_VALUES_TO_NAMES.at(3)), "LENGEND");
    // The key is the enumerator's value, 15, and not its position in the list. Wrapping the entry
    // in std::string makes the check compare text even where the table stores C strings, and at()
    // throws on a missing key, which also fails the test.
    EXPECT_EQ(std::string(ks::_MatchMode_VALUES_TO_NAMES.at(15)), "MODE_CAMP");
    // Asks with count() because at() would throw for a missing key. The unsigned 0u matches the
    // size type that count() returns.
    EXPECT_EQ(ks::_MatchMode_VALUES_TO_NAMES.count(7), 0u);
}

// Most of this test happens at compile time: each reference below names a constants class and its
// global object with full namespaces, so a rename or a move to another namespace stops the build.
// At run time only the two emptiness checks are made.
TEST(SharedRecordsGolden, EveryFileHasItsEmptyConstantsClass) {
    // The classes live in each file's own namespace and hold nothing.
    const kickvale::structs::globalValsConstants& globalVals =
        kickvale::structs::g_globalVals_constants;
    // Shares the kickvale::structs namespace with the globalVals and matchMode constants, so the
    // class names must stay distinct.
    const kickvale::structs::GameResultConstants& gameResult =
        kickvale::structs::g_GameResult_constants;
    const kickvale::structs::matchModeConstants& matchMode =
        kickvale::structs::g_matchMode_constants;
    // The symbol records live in ferv and not under kickvale, and their constants class follows
    // them.
    const ferv::SymbolSystemConstants& symbols = ferv::g_SymbolSystem_constants;
    // This and the two bindings after it use a nested namespace named after the record's own file,
    // not the shared structs one.
    const kickvale::campInfo::campInfoConstants& campInfo =
        kickvale::campInfo::g_campInfo_constants;
    const kickvale::campUserInfo::campUserInfoConstants& campUser =
        kickvale::campUserInfo::g_campUserInfo_constants;
    const kickvale::gamblingBundle::gamblingBundleConstants& bundle =
        kickvale::gamblingBundle::g_gamblingBundle_constants;
    // std::is_empty_v holds only for a class without non-static data members, virtual functions or
    // virtual bases. Adding a constant as an ordinary member would turn this false, while a static
    // member would not.
    EXPECT_TRUE(std::is_empty_v<kickvale::structs::globalValsConstants>);
    // The same check for a class from one of the nested namespaces; the other five classes are
    // only bound above, not tested for emptiness.
    EXPECT_TRUE(std::is_empty_v<kickvale::gamblingBundle::gamblingBundleConstants>);
    (void)globalVals, (void)gameResult, (void)matchMode, (void)symbols, (void)campInfo,
        (void)campUser, (void)bundle;
}
