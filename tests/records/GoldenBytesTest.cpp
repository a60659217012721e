// Encoded bytes of records, each computed by hand from the IDL: the worked
// examples, the empty reply envelope, a default record of every file and the
// records the others embed.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Account_types.h"
#include "AvatarSystem_types.h"
#include "Chapter_types.h"
#include "GameResult_types.h"
#include "Player_types.h"
#include "SharedRecordDefaults.h"
#include "ShowGirl_types.h"
#include "SymbolSystem_types.h"
#include "TeamFormation_types.h"
#include "achievement_types.h"
#include "advanceItem_types.h"
#include "animationFlowSystem_types.h"
#include "announcement_types.h"
#include "autoLogin_types.h"
#include "bindUser_types.h"
#include "booster_types.h"
#include "broadcasting_types.h"
#include "campInfo_types.h"
#include "campUserInfo_types.h"
#include "cardPackage_types.h"
#include "cardPriceExp_types.h"
#include "championship_types.h"
#include "changePasswd_types.h"
#include "chatMessage_types.h"
#include "checkMailVerify_types.h"
#include "clientInfo_types.h"
#include "clubBase_types.h"
#include "config_types.h"
#include "formationSystem_types.h"
#include "gachaItem_types.h"
#include "gamblingBundle_types.h"
#include "gambling_types.h"
#include "getAccountUserList_types.h"
#include "getAvatarSymbol_types.h"
#include "getServerList_types.h"
#include "getShowGirlList_types.h"
#include "getUDID_types.h"
#include "getUpdatePacks_types.h"
#include "globalVals_types.h"
#include "goods_types.h"
#include "guild_types.h"
#include "idl/records/Thriftserialize.h"
#include "login_types.h"
#include "mail_types.h"
#include "matchMode_types.h"
#include "option_types.h"
#include "packageSpecial_types.h"
#include "paymentPlanBrief_types.h"
#include "queryInvitationStatus_types.h"
#include "quickStart_types.h"
#include "regVRXUser_types.h"
#include "reputationChangeItem_types.h"
#include "resetPasswd_types.h"
#include "rewardBrief_types.h"
#include "reward_types.h"
#include "setMail_types.h"
#include "setToken_types.h"
#include "shieldItem_types.h"
#include "shopItem_types.h"
#include "skillLevelItem_types.h"
#include "skillSystem_types.h"
#include "support/ThriftWire.h"
#include "tacticsSystem_types.h"
#include "trainRoomItem_types.h"
#include "userBriefInfo_types.h"
#include "userVisitLog_types.h"
#include "userbase_types.h"
#include "userteam_types.h"
#include "verifyToken_types.h"
#include "vipItem_types.h"
#include "winningQuestion_types.h"

using namespace wire;
namespace defaults = recordtest::defaults;
namespace ks = kickvale::structs;
namespace kt = kickvale::transport;

namespace {

// One record to encode and the bytes it must give. The expected side is written out by hand, never
// taken from the encoder, because a table filled from the encoder's own output would agree with
// any mistake in it.
struct GoldenRow {
    const char* name;
    // std::function lets rows with different lambdas, and so different record types, share one
    // table. The record is built and encoded when the test calls it, so a failure there falls
    // under that row's trace.
    std::function<Bytes()> encoded;
    // The whole encoding, closing stop byte included. Rows build it with hex(), with cat() and an
    // explicit kStop, with Rec() closed by done(), or as a plain list of bytes as for OptI32; the
    // notation makes no difference to the comparison.
    Bytes expected;
};

// Encodes a default-constructed T. Fields that were never set are still written, so such a row
// pins the id, wire type, order and default of each field in the record. A new IDL field or a
// changed default therefore needs an edit to the matching expected bytes.
template <class T>
std::function<Bytes()> fresh() {
    return [] { return encode(T()); };
}

// Body of a default client info without a field header, so it serves both as a row of its own and
// inside rec(100, ...) in the requests. It keeps its own kStop, which ends the nested record and
// not the request. An empty string takes 3 + 4 = 7 bytes, as does an i32, so the seven fields and
// the stop come to 50 bytes.
const Bytes kClientInfo =
    cat({str(1), str(2), i32(3, 0), str(10), str(15), str(100), str(200), kStop});
// Used for the nested login in the AccountSystem row. The field at id 1 defaults to -1, not 0, and
// is written as FF FF FF FF; the integer fields also differ in width, so ids 5 and 6 must stay i16
// and byte.
const Bytes kLoginInfo = cat({i32(1, -1), i16(5, 0), byte(6, 0), str(10), i32(15, 0), str(20),
                              str(30), str(40), i32(50, 0), i32(60, 0), kStop});
// Not the same layout as kClientInfo, although the first three fields agree: ids 4, 6, 16, 17, 20
// and 30 follow instead. ChatRequest embeds this one at id 10, so swapping the two constants would
// break its row.
const Bytes kClienInfo = cat({str(1), str(2), i32(3, 0), str(4), str(6), i32(16, 0), i32(17, 0),
                              i32(20, 0), i32(30, 0), kStop});

// Builds the whole table anew on each call. The first three rows are also fetched by index, 0 to
// 2, in the tests further down, so new rows belong after them. Default records that several rows
// embed come from the shared defaults, which keeps a nested record the same wherever it appears: a
// change to the reward brief, for example, reaches structRCItem, AMail and structOnlineRewards at
// once.
std::vector<GoldenRow> goldenRows() {
    // Fields stand in ascending id in the rows, gaps included, and must be listed that way because
    // the comparison is byte by byte. Not every default is zero: config starts with two true flags
    // and a -1, PackageSpecial holds "CN" at 300, Championship "10000" at 52, and
    // structAdvanceItem 10000 at 5. In structGachaItem, 06 00 07 FF FF is an i16 at id 7 holding
    // -1.
    return {
        {"ServerInfo worked example",
         [] {
             // Sets two of the four fields, so the row shows filled and empty ones side by side.
             // Id 1 becomes 06 00 0A 00 01, an i16 at field 10. "A" becomes 0B 00 14, the length
             // 00 00 00 01 and the byte 41. The two strings left alone at 30 and 40 still appear,
             // each with a zero length.
             kt::getServerList::ServerInfo s;
             s.Id = 1;
             s.Name = "A";
             return encode(s);
         },
         hex("06 00 0A 00 01  0B 00 14 00 00 00 01 41  0B 00 1E 00 00 00 00  0B 00 28 00 00 00 00  "
             "00")},
        {"ExistIdsObj worked example",
         [] {
             // Shows how a map is laid out: after the field header 0D 00 05 come the key and value
             // types, 08 08, then the count 1 in four bytes, then key 3 and value 1 as bare i32
             // values. The flag at id 10 follows as 02 00 0A 01, so a bool takes one byte.
             ks::ExistIdsObj e;
             e.ExistIds[3] = 1;
             e.HasNew = true;
             return encode(e);
         },
         hex("0D 00 05 08 08 00 00 00 01 00 00 00 03 00 00 00 01  02 00 0A 01  00")},
        {"empty reply envelope", fresh<kt::vrxAccountSetMail::Response>(),
         hex("03 00 01 00  0B 00 02 00 00 00 00  00")},
        {"structClientInfo", fresh<ks::structClientInfo>(), kClientInfo},
        {"config", fresh<ks::config>(),
         cat({boolean(10, true), boolean(20, true), i32(30, -1), map(50, kI32, kI32),
              map(60, kI32, kI32), i32(70, 0), i64(80, 0), i64(90, 0), i64(100, 0), kStop})},
        {"PackageSpecial", fresh<ks::PackageSpecial>(),
         cat({str(10),
              str(20),
              i32(30, 0),
              str(40),
              str(50),
              boolean(60, false),
              boolean(65, false),
              boolean(90, false),
              boolean(95, false),
              boolean(96, false),
              boolean(97, false),
              str(100),
              str(200),
              str(201),
              str(202),
              str(203),
              str(204),
              str(205),
              str(300, "CN"),
              i32(310, 0),
              str(320),
              str(321),
              kStop})},
        {"CommandSeqSystem", fresh<ks::CommandSeqSystem>(), hex("0D 00 0A 0B 0F 00 00 00 00  00")},
        {"CommandSeqSystem with an empty step list",
         [] {
             // Complements the row before it, where the map itself is empty and still carries its
             // key and value types. Here the map has one entry whose list is empty.
             ks::CommandSeqSystem c;
             // The statement is there for its side effect: operator[] inserts "k" with an empty
             // list. In the bytes that list is only its element type and a zero count, with no
             // field header, since it is a map value and not a field.
             c.Seqs["k"];
             return encode(c);
         },
         cat({map(10, kString, kList, 1, cat({vStr("k"), {kString}, vI32(0)})), kStop})},
        {"ChatRequest", fresh<ks::ChatRequest>(),
         cat({i32(5, 0), rec(10, kClienInfo), str(20), i32(25, 0), i32(30, 0), str(40), str(41),
              str(42), str(43), i32(44, 0),
              rec(50, cat({list(10, kStruct), list(20, kStruct), list(30, kStruct), kStop})),
              i64(100, 0), kStop})},
        // The Account file declares only GuidType; it is shown through a login's account type.
        {"LoginInfo with GT_PARTNER20",
         [] {
             // Apart from the last field this equals kLoginInfo. It is spelled out again because
             // the changed value sits just before the stop byte, inside what the constant holds as
             // one block.
             kt::getAccountUserList::LoginInfo l;
             // The enum is written as an i32, not as a byte, and GT_PARTNER20 has the value 100,
             // so field 60 ends in 00 00 00 64.
             l.GType = kickvale::Account::GuidType::GT_PARTNER20;
             return encode(l);
         },
         cat({i32(1, -1), i16(5, 0), byte(6, 0), str(10), i32(15, 0), str(20), str(30), str(40),
              i32(50, 0), i32(60, 100), kStop})},
        {"AccountSystem", fresh<kt::getAccountUserList::AccountSystem>(),
         cat({map(10, kString, kStruct), rec(20, kLoginInfo), str(30), kStop})},
        {"getAccountUserList::Request", fresh<kt::getAccountUserList::Request>(),
         cat({i32(1, 0), str(5), i32(10, 0), str(15), boolean(20, false), rec(100, kClientInfo),
              kStop})},
        {"autoLogin::Request", fresh<kt::autoLogin::Request>(),
         cat({i32(1, 0), str(15), rec(100, kClientInfo), kStop})},
        {"bindUser::Request", fresh<kt::bindUser::Request>(),
         cat({i32(1, 0), str(5), i32(10, 0), str(15), rec(100, kClientInfo), kStop})},
        {"getServerList::Response", fresh<kt::getServerList::Response>(),
         cat({byte(1, 0), str(2), map(5, kI16, kStruct), i16(6, 0), kStop})},
        {"quickStart::Request", fresh<kt::quickStart::Request>(),
         cat({i16(1, 0), str(5), rec(100, kClientInfo), kStop})},
        {"getUDID::Response", fresh<kt::getUDID::Response>(),
         cat({byte(1, 0), str(2), str(5), kStop})},
        {"userVisitLog::Request", fresh<kt::userVisitLog::Request>(),
         cat({i32(1, 0), rec(100, kClientInfo), str(200), i32(300, 0), str(400), kStop})},
        {"getUpdatePacks::Request for the hot-fix package",
         [] {
             // The client info stays at its default, so the kClientInfo block can be reused at id
             // 100 between the hand-written fields.
             kt::getUpdatePacks::Request r;
             // The value 255 goes out as the four bytes 00 00 00 FF. Being an i32 it stays
             // positive; squeezed into a signed byte, the same bits would read back as -1.
             r.Platform = kt::getUpdatePacks::PlatformType::PT_HOTFIXPACKAGE;
             return encode(r);
         },
         cat({i32(1, 255), i32(5, 0), i32(10, 0), rec(100, kClientInfo), boolean(110, false),
              i32(120, 0), kStop})},
        {"structPackInfo", fresh<kt::getUpdatePacks::structPackInfo>(),
         cat({i32(1, 0), str(5), i32(10, 0), i32(20, 0), boolean(30, false), str(40), kStop})},
        {"getAvatarSymbol::Response", fresh<kt::getAvatarSymbol::Response>(),
         cat({byte(1, 0), str(2), map(5, kI32, kStruct), map(10, kI32, kStruct), kStop})},
        {"setToken::Response", fresh<kt::setToken::Response>(), hex("03 00 01 00  00")},
        {"setToken::Request", fresh<kt::setToken::Request>(),
         cat({i32(5, 0), str(10), str(15), boolean(20, false), kStop})},
        {"regVRXUser::Response", fresh<kt::regVRXUser::Response>(),
         cat({byte(1, 0), str(2), str(5), kStop})},
        {"vrxAccountLogin::Response", fresh<kt::vrxAccountLogin::Response>(),
         cat({byte(1, 0), str(2), str(5), str(10), boolean(11, false), kStop})},
        {"changePasswd::Request", fresh<kt::changePasswd::Request>(),
         cat({str(10), str(20), str(30), kStop})},
        {"resetPasswd::Request", fresh<kt::resetPasswd::Request>(), cat({str(10), str(20), kStop})},
        {"checkMailVerify::Response", fresh<kt::checkMailVerify::Response>(),
         cat({byte(1, 0), str(2), str(10), boolean(11, false), kStop})},
        {"vrxAccountVerifyToken::Request", fresh<kt::vrxAccountVerifyToken::Request>(),
         cat({str(10), str(20), kStop})},
        {"StarAchievement", fresh<ks::StarAchievement>(),
         cat({i16(5, 0), byte(10, 0), str(20), str(30), str(40), i32(50, 0), i16(60, 0),
              boolean(70, false), boolean(80, false), kStop})},
        {"AchievementSystem", fresh<ks::AchievementSystem>(), cat({map(20, kI16, kStruct), kStop})},
        {"Announcement", fresh<ks::Announcement>(),
         cat({i32(5, 0), str(10), boolean(20, false), boolean(21, false), str(30), i32(35, 0),
              i32(40, 0), kStop})},
        {"Avatar", fresh<ferv::Avatar>(),
         cat({i32(10, 0), str(20), str(25), i32(30, 0), i32(40, 0), boolean(50, false), kStop})},
        {"Booster", fresh<ks::Booster>(),
         cat({byte(10, 0), byte(12, 0), i32(14, -1), str(16), str(17), kStop})},
        {"Championship", fresh<ks::Championship>(),
         cat({i32(1, 0),  str(10),    byte(15, 0), i32(20, 0),       i32(21, 0),
              i32(25, 0), i32(30, 0), byte(35, 0), byte(36, 0),      i16(37, 0),
              i16(38, 0), str(40),    i16(43, 0),  i16(44, 0),       i16(45, 0),
              str(46),    i32(50, 0), str(51),     str(52, "10000"), byte(53, 0),
              i32(55, 0), i32(60, 0), str(65),     str(66),          kStop})},
        {"ChapterInfo", fresh<ks::ChapterInfo>(),
         cat({i32(1, 0), str(2), str(3), list(4, kStruct), list(10, kStruct), list(11, kStruct),
              i32(15, 0), boolean(16, false), kStop})},
        {"ClubBase", fresh<ks::ClubBase>(),
         cat({byte(10, 0), i32(15, 0), i32(20, 0), i32(21, 0), i32(22, 0), i32(23, 0), i32(24, 0),
              byte(25, 0), byte(26, 0), byte(27, 0), boolean(28, false), str(30), list(40, kStruct),
              kStop})},
        {"PosExtraWeights with attack 1.0",
         [] {
             // A double other than zero is needed to see the byte order, since eight zero bytes
             // look the same either way round.
             ks::PosExtraWeights w;
             // 1.0 has sign 0, the biased exponent 1023, or 3FF, and an empty fraction, which
             // gives 3F F0 and six zero bytes, highest byte first. The other three weights keep 0
             // and are written all the same.
             w.AttackWeight = 1.0;
             return encode(w);
         },
         cat({hex("04 00 01 3F F0 00 00 00 00 00 00"), dbl(2, 0), dbl(3, 0), dbl(4, 0), kStop})},
        {"structGachaItem", fresh<ks::structGachaItem>(),
         cat({byte(1, 0), i32(5, 0), i16(6, 0), hex("06 00 07 FF FF"), byte(15, 0), byte(16, 0),
              str(20), kStop})},
        {"ShowGirlGift", fresh<kickvale::ShowGirl::ShowGirlGift>(),
         cat({i16(10, 0), i16(20, 0), str(30), str(170), kStop})},
        {"getShowGirlList::Response", fresh<kt::getShowGirlList::Response>(),
         cat({byte(1, 0), str(2), list(5, kStruct), list(6, kStruct), kStop})},
        {"queryInvitationStatus::Response", fresh<kt::queryInvitationStatus::Response>(),
         cat({byte(1, 0), str(2), rec(10, cat({i32(10, -1), str(20), i32(30, -1), kStop})),
              list(20, kStruct), list(30, kI32), i16(40, 0), i16(50, 0), boolean(60, false),
              kStop})},
        // Records the others embed: every field, in ascending id, with its
        // default or zero value.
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

// Runs through the whole table and compares complete encodings, so a missing, extra or reordered
// field fails even if the rest is right.
TEST(GoldenBytes, RecordsEncodeToTheHandComputedBytes) {
    for (const GoldenRow& row : goldenRows()) {
        // The comparison itself prints only bytes; the trace adds the row name to a failure and
        // goes away at the end of each pass.
        SCOPED_TRACE(row.name);
        // A non-fatal check, so one changed record does not hide the rows after it. A change to an
        // embedded record can make several rows fail together, and the row for the embedded record
        // itself is then the one to read first.
        EXPECT_EQ(row.encoded(), row.expected);
    }
}

// Looks only at the expected column and never calls the encoder. It guards the hand-written hex
// strings, where a dropped or doubled byte is easy to miss, and it also notices if another row is
// put among the first three.
TEST(GoldenBytes, WorkedExamplesHaveTheirStatedLengths) {
    const auto rows = goldenRows();
    // The i16 field takes 3 + 2 = 5 bytes, the name "A" 3 + 4 + 1 = 8, the two empty strings 7
    // each and the stop 1: 5 + 8 + 14 + 1 = 28.
    EXPECT_EQ(rows[0].expected.size(), 28u);
    // The map takes 3 for the field header, 2 for the types, 4 for the count and 8 for the one
    // pair, 17 in all; the bool adds 4 and the stop 1, giving 22.
    EXPECT_EQ(rows[1].expected.size(), 22u);
    // A byte field of 4, an empty string of 7 and the stop: 12, the shortest reply that carries
    // both a result and a message.
    EXPECT_EQ(rows[2].expected.size(), 12u);
}

// Goes the other way from the encoding test: the input is the hand-written bytes, so a mistake
// shared by encoder and decoder, which a round trip would hide, still shows.
TEST(GoldenBytes, ExpectedBytesDecodeBackToTheRecord) {
    // The worked examples read back into the values they were made from.
    auto server = decode<kt::getServerList::ServerInfo>(goldenRows()[0].expected);
    EXPECT_EQ(server.Id, 1);
    EXPECT_EQ(server.Name, "A");
    auto exist = decode<ks::ExistIdsObj>(goldenRows()[1].expected);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the template brackets. Comparing the whole map also rules out
    // additional entries.
    EXPECT_EQ(exist.ExistIds, (std::map<int32_t, int32_t>{{3, 1}}));
    EXPECT_TRUE(exist.HasNew);
}

// Both halves start from a record that differs from a fresh one in a single field. Had they
// started fresh, a decoder that read nothing at all would pass.
TEST(GoldenBytes, FreshRecordsDecodeFromTheirGoldenBytes) {
    // The golden bytes read back into a record equal to a fresh one, so the
    // decoder takes each field's id and wire type as the encoder writes them.
    ks::Player player;
    // The golden bytes hold an empty name, so equality at the end requires the decoder to replace
    // this text with the empty string it reads; an empty value on the wire is a value, not a
    // missing field.
    player.Name = "changed";
    Bytes bytes = defaults::player();
    // Called directly, and not through decode as in the test above, because the target has to be
    // this prepared object and not a new one.
    Thriftserialize::deserialize(&player, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(player, ks::Player());

    ks::structGuildDetail detail;
    // Puts the difference one level down, in the embedded guild record, so the nested bytes must
    // be read into the existing member for the 7 to disappear.
    detail.GuildBase.Symbol = 7;
    // The same composition as the structGuildDetail row: guild record, empty member list, whole
    // team. If that record gains a field, both places need it.
    bytes =
        Rec().rec(1, defaults::guildBase()).list(10, kStruct).rec(20, defaults::userteam()).done();
    Thriftserialize::deserialize(&detail, bytes.data(), static_cast<int>(bytes.size()));
    // Equality takes in the nested guild and team as well, so the reader must have left the first
    // nested record at its own stop byte and gone on to ids 10 and 20 correctly.
    EXPECT_EQ(detail, ks::structGuildDetail());
}
