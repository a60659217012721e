// Encoding then decoding any record gives an equal record, also when decoded
// over a record holding other values. The varied values come from a visitor
// that walks a record's own encoded form and rewrites every value it meets
// with a new one of the same wire type, extremes included. A record added to
// the IDL needs only a row in RecordTypes: its fields are found on the wire.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "AvatarSystem_types.h"
#include "Chapter_types.h"
#include "GameResult_types.h"
#include "Player_types.h"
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
#include "login_types.h"
#include "mail_types.h"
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
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
namespace ks = kickvale::structs;
namespace kt = kickvale::transport;
namespace tp = apache::thrift::protocol;

namespace {

// Rewrites one encoded record value by value. Containers of scalars get 0 to
// 3 fresh elements; containers of records keep their records (varied) or,
// when empty, get one or two empty records, which the next pass sees with
// all their fields once they have been decoded and encoded again.
class Varier {
public:
    // The seed fixes the whole sequence of draws, so a failing record can be rebuilt from its
    // seed. The generator is not reset between calls, so varying the same bytes twice gives
    // different results.
    explicit Varier(uint32_t seed) : rng_(seed) {}

    // Reads the old encoding and writes the new one side by side in a single walk. The result
    // keeps the field ids and wire types of the input, which is why a record's decoder accepts it.
    Bytes vary(const Bytes& in) {
        auto reader = Thriftserialize::boundedReader(in.data(), static_cast<int>(in.size()));
        auto buffer = std::make_shared<TMemoryBuffer>();
        TBinaryProtocol writer(buffer);
        record(*reader, writer);
        uint8_t* data = nullptr;
        uint32_t len = 0;
        buffer->getBuffer(&data, &len);
        // getBuffer hands out a pointer into the transport's own memory, so the bytes are copied
        // before buffer goes away.
        return Bytes(data, data + len);
    }

private:
    // Copies each field header unchanged and replaces only the value behind it. Reader and writer
    // must move in step: value() has to use up exactly one old value, or the next header would be
    // read from the wrong byte.
    void record(TProtocol& in, TProtocol& out) {
        std::string name;
        in.readStructBegin(name);
        // The binary protocol does not put struct or field names on the wire, so placeholders like
        // "r" and "f" do not affect the result.
        out.writeStructBegin("r");
        while (true) {
            TType type;
            int16_t id;
            in.readFieldBegin(name, type, id);
            // The stop marker has no id or value. The loop ends before copying it, and
            // writeFieldStop below writes the new one.
            if (type == tp::T_STOP) break;
            out.writeFieldBegin("f", type, id);
            value(&in, out, type);
            out.writeFieldEnd();
            in.readFieldEnd();
        }
        out.writeFieldStop();
        out.writeStructEnd();
        in.readStructEnd();
    }

    int count() { return static_cast<int>(rng_() % 4); }

    // Integers and doubles at their extremes now and then, not only
    // ordinary values: 0, the lowest, the highest, -1; for doubles also a
    // negative fraction, a huge value and the smallest denormal.
    template <class I>
    I integer() {
        // Four of the six outcomes are fixed values, so about two draws in three are extremes. For
        // int8_t these are 0, -128, 127 and -1. The remaining draws join two 32-bit numbers and
        // cut the result to the width of I.
        switch (rng_() % 6) {
            case 0:
                return 0;
            case 1:
                return std::numeric_limits<I>::min();
            case 2:
                return std::numeric_limits<I>::max();
            case 3:
                return static_cast<I>(-1);
            default:
                return static_cast<I>((uint64_t(rng_()) << 32) | rng_());
        }
    }
    double real() {
        switch (rng_() % 7) {
            case 0:
                return 0.0;
            case 1:
                return -0.5;
            case 2:
                return 1e300;
            case 3:
                return std::numeric_limits<double>::denorm_min();
            default: {
                // Random bits can form a NaN, which is unequal even to itself and would make a
                // correct round trip look broken, so such bits are drawn again. Infinities compare
                // equal to themselves and may stay.
                double d;
                do {
                    uint64_t bits = (uint64_t(rng_()) << 32) | rng_();
                    std::memcpy(&d, &bits, sizeof d);
                } while (std::isnan(d));
                return d;
            }
        }
    }

    // Writes a new value of the type; reads and drops the old one when in is given.
    void value(TProtocol* in, TProtocol& out, TType type) {
        // A null in means that there is no old value, as for the elements of a new container.
        // Records and containers then come out empty, while scalars get a fresh value either way.
        switch (type) {
            case tp::T_STRUCT:
                if (in) {
                    record(*in, out);
                } else {
                    // A lone stop byte is a complete record. Once decoded and encoded again it
                    // shows all its fields, so a later pass can fill them.
                    out.writeStructBegin("r");
                    out.writeFieldStop();
                    out.writeStructEnd();
                }
                return;
            case tp::T_LIST:
            case tp::T_SET:
                container(in, out, type);
                return;
            case tp::T_MAP:
                mapValue(in, out);
                return;
            default:
                // The old scalar has to be consumed although its value is not used, to leave the
                // reader at the next item.
                if (in) in->skip(type);
                scalar(out, type);
        }
    }

    // Also used for map keys, so every key type in the records must be one of the cases here.
    void scalar(TProtocol& out, TType type) {
        switch (type) {
            case tp::T_BOOL:
                out.writeBool(rng_() % 2 == 1);
                break;
            case tp::T_BYTE:
                out.writeByte(integer<int8_t>());
                break;
            case tp::T_I16:
                out.writeI16(integer<int16_t>());
                break;
            case tp::T_I32:
                out.writeI32(integer<int32_t>());
                break;
            case tp::T_I64:
                out.writeI64(integer<int64_t>());
                break;
            case tp::T_DOUBLE:
                out.writeDouble(real());
                break;
            case tp::T_STRING: {
                // Lengths run from 0 to 6 and the bytes are arbitrary, zero bytes and invalid
                // UTF-8 included. The length is sent with the string, so an embedded zero must not
                // cut it short.
                std::string s(rng_() % 7, '\0');
                for (char& c : s) c = static_cast<char>(rng_());
                out.writeString(s);
                break;
            }
            default:
                // FAIL records the failure and returns from this function only, which is why it
                // has to stay a void function.
                FAIL() << "unexpected scalar type " << type;
        }
    }

    // Strings count as scalars here: they are replaced whole and have nothing inside to walk.
    static bool isScalar(TType t) {
        return t != tp::T_STRUCT && t != tp::T_LIST && t != tp::T_SET && t != tp::T_MAP;
    }

    void container(TProtocol* in, TProtocol& out, TType type) {
        TType elem = tp::T_STRING;
        uint32_t size = 0;
        if (in) type == tp::T_LIST ? in->readListBegin(elem, size) : in->readSetBegin(elem, size);
        // Only nested values are kept, because rebuilding them on each pass would throw away the
        // depth reached so far.
        const bool keep = !isScalar(elem) && size > 0;
        // Four cases: 5 old records stay 5; a list of scalars gets 0 to 3 new ones whatever its
        // old size; an empty list of records gets 1 or 2; without an old list the count is 0.
        const uint32_t n =
            keep ? size : (in && isScalar(elem) ? count() : (in ? 1 + rng_() % 2 : 0));
        type == tp::T_LIST ? out.writeListBegin(elem, n) : out.writeSetBegin(elem, n);
        if (keep) {
            for (uint32_t i = 0; i < size; ++i) value(in, out, elem);
        } else {
            // The old elements are read past before new ones are written. With a null in, size is
            // still 0, so neither this loop nor the one above touches the pointer.
            for (uint32_t i = 0; i < size; ++i) in->skip(elem);
            for (uint32_t i = 0; i < n; ++i) value(nullptr, out, elem);
        }
        type == tp::T_LIST ? out.writeListEnd() : out.writeSetEnd();
        if (in) type == tp::T_LIST ? in->readListEnd() : in->readSetEnd();
    }

    void mapValue(TProtocol* in, TProtocol& out) {
        TType key = tp::T_STRING, val = tp::T_STRING;
        uint32_t size = 0;
        if (in) in->readMapBegin(key, val, size);
        const bool keep = !isScalar(val) && size > 0;
        // The same choice as for lists, made on the value type. This is the number of entries
        // written, not of distinct keys: two equal random keys merge when decoded, so the map may
        // shrink but does not become empty.
        const uint32_t n = keep ? size : (in ? (isScalar(val) ? count() : 1 + rng_() % 2) : 0);
        out.writeMapBegin(key, val, n);
        if (keep) {
            for (uint32_t i = 0; i < size; ++i) {
                // Key and value alternate on the wire, so each old key is dropped just before its
                // value is handled. Even a kept map gets new keys; only the values are carried on.
                in->skip(key);
                scalar(out, key);
                value(in, out, val);
            }
        } else {
            for (uint32_t i = 0; i < size; ++i) {
                in->skip(key);
                in->skip(val);
            }
            for (uint32_t i = 0; i < n; ++i) {
                scalar(out, key);
                value(nullptr, out, val);
            }
        }
        out.writeMapEnd();
        if (in) in->readMapEnd();
    }

    // All draws share this one sequence, so adding or removing a draw anywhere changes every value
    // that follows for the same seed.
    std::mt19937 rng_;
};

template <class T>
T varied(uint32_t seed) {
    Varier v(seed);
    T r;
    // Starts from a default record and opens about one more level of nesting per pass. In
    // AchievementSystem the first pass adds groups, the second achievements, the third stars, and
    // the fourth fills the stars' fields. Six passes leave room to spare; records nested deeper
    // than that would keep defaults at the bottom.
    for (int pass = 0; pass < 6; ++pass) r = decode<T>(v.vary(encode(r)));
    return r;
}

}  // namespace

template <class T>
class RoundTrip : public ::testing::Test {};

using RecordTypes = ::testing::Types<
    ks::structClientInfo, ks::config, ks::PackageSpecial, ks::CommandSeqSystem, ks::structClienInfo,
    ks::AMessage, ks::MessagesPack, ks::ChatRequest, kt::getAccountUserList::LoginInfo,
    kt::getAccountUserList::AccountRecord, kt::getAccountUserList::AccountSystem,
    kt::getAccountUserList::Request, kt::getAccountUserList::Response, kt::autoLogin::Request,
    kt::autoLogin::Response, kt::bindUser::Request, kt::bindUser::Response,
    kt::getServerList::ServerInfo, kt::getServerList::Request, kt::getServerList::Response,
    kt::quickStart::Request, kt::quickStart::Response, kt::getUDID::Request, kt::getUDID::Response,
    kt::userVisitLog::Request, kt::userVisitLog::Response, kt::getUpdatePacks::structPackInfo,
    kt::getUpdatePacks::Request, kt::getUpdatePacks::Response, kt::getAvatarSymbol::Response,
    kt::setToken::Request, kt::setToken::Response, kt::regVRXUser::Request,
    kt::regVRXUser::Response, kt::vrxAccountLogin::Request, kt::vrxAccountLogin::Response,
    kt::changePasswd::Request, kt::changePasswd::Response, kt::vrxAccountSetMail::Request,
    kt::vrxAccountSetMail::Response, kt::resetPasswd::Request, kt::resetPasswd::Response,
    kt::checkMailVerify::Request, kt::checkMailVerify::Response, kt::vrxAccountVerifyToken::Request,
    kt::vrxAccountVerifyToken::Response, ks::AchievementRow, ks::StarAchievement, ks::Achievement,
    ks::AchievementGroup, ks::AchievementSystem, ks::UnlockedAchievements, ks::AchievementTable,
    ks::Announcement, ks::ExistIdsObj, ferv::Avatar, ferv::AvatarSystem, ks::Booster,
    ks::Championship, ks::ChampionshipInfo, ks::clubInfo, ks::ChapterInfo, ks::structDialog,
    ks::ClubBase, ks::PosExtraWeights, ks::DefaultFormation, ks::FormationSystem,
    ks::structGachaItem, kickvale::ShowGirl::ShowGirl, kickvale::ShowGirl::ShowGirlGift,
    kt::getShowGirlList::Request, kt::getShowGirlList::Response,
    kt::queryInvitationStatus::UserIdentity, kt::queryInvitationStatus::Request,
    kt::queryInvitationStatus::Response, ks::Player, ks::Goods, ks::structGoodsList, ks::Userteam,
    ks::Userbase, ks::UserBriefInfo, ks::structRewardBrief, ks::structRewards, ks::SkillSystem,
    ks::TacticsSystem, ferv::SymbolSystem, ks::skillLevelCost, ks::structVipItem, ks::gridCardPrice,
    ks::gridCardExpSupply, ks::gridCardSoftMoneyNeed, ks::gridCardExpNeed, ks::ShieldItem,
    ks::structCardPackage, ks::structAdvanceItem, ks::ShopItem, ks::structPaymentPlanBrief,
    ks::structTrainRoomLevel, ks::structTrainRoomItem, ks::GamblingMatch, ks::UserGamblingMatchInfo,
    kickvale::gamblingBundle::GamblingBundle, kickvale::campUserInfo::structCampUserInfo,
    kickvale::campInfo::structCampInfo, ks::OptString, ks::OptI32, ks::OptI16, ks::OptByte,
    ks::OptBool, ks::OptDouble, ks::structRCItem, ks::ABroadcasting, ks::structSheet, ks::AMail,
    ks::structGuildDetail, ks::GameResult, ks::UserActionResult, ks::structOnlineRewards,
    ks::structGlobalVals>;
// The suite is built once for each type in the list. A type needs default construction, copying,
// both comparison operators and a swap, or the test below does not compile.
TYPED_TEST_SUITE(RoundTrip, RecordTypes);

TYPED_TEST(RoundTrip, VariedRecordsSurviveEncodeAndDecode) {
    int differentFromDefault = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Adds the seed to every failure message in this pass, so the record can be made again
        // with varied().
        SCOPED_TRACE(seed);
        const TypeParam r = varied<TypeParam>(seed);
        // Guards against an idle test: if the visitor changed nothing, the checks below would pass
        // on default records alone.
        differentFromDefault += r != TypeParam() ? 1 : 0;
        const Bytes bytes = encode(r);
        const TypeParam back = decode<TypeParam>(bytes);
        EXPECT_TRUE(back == r);
        // The two operators are separate functions, so each is checked for itself.
        EXPECT_FALSE(back != r);
        // Comparing bytes also catches differences that operator== might not see, such as a
        // changed order or wire type.
        EXPECT_EQ(encode(back), bytes);
        // Decoding into a record that holds other values replaces every
        // field, containers included, since every field is on the wire.
        TypeParam target = varied<TypeParam>(seed + 1000);
        // The target comes from seeds 1001 to 1012, apart from the 1 to 12 used for r, so it
        // starts with other content that must vanish.
        decodeInto(&target, bytes);
        EXPECT_TRUE(target == r);
        // Copies and swaps carry every field.
        TypeParam copy(r);
        EXPECT_TRUE(copy == r);
        TypeParam other;
        // The unqualified call finds the swap in the record's own namespace. Both sides are
        // checked afterwards, because a field missed by swap would stay behind in copy.
        swap(copy, other);
        EXPECT_TRUE(other == r);
        EXPECT_TRUE(copy == TypeParam());
    }
    // A record of one small container may come out empty now and then.
    EXPECT_GE(differentFromDefault, 6);
}

TEST(RoundTripVisitor, ReachesRecordsNestedInContainers) {
    // Three levels of maps of records below the achievement tree.
    const auto tree = varied<ks::AchievementSystem>(7);
    bool deepValue = false;
    // One non-empty description is enough. Each has a random length from 0 to 6 and may well be
    // empty, so asking it of every star would fail by chance.
    for (const auto& g : tree.AchievementGroups)
        for (const auto& a : g.second.Achievements)
            for (const auto& s : a.second.StarAchievements)
                deepValue = deepValue || !s.second.Description.empty();
    EXPECT_TRUE(deepValue);
}
