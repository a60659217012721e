// Round-trip property: any record filled with varied values (no NaN)
// encodes, decodes into a record holding other data, and comes back equal,
// re-encoding to the same bytes.
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AvatarSystem_types.h"
#include "GameResult_types.h"
#include "Player_types.h"
#include "RecordTestUtil.h"
#include "SymbolSystem_types.h"
#include "TeamFormation_types.h"
#include "achievement_types.h"
#include "advanceItem_types.h"
#include "broadcasting_types.h"
#include "campInfo_types.h"
#include "campUserInfo_types.h"
#include "cardPackage_types.h"
#include "cardPriceExp_types.h"
#include "formationSystem_types.h"
#include "gachaItem_types.h"
#include "gamblingBundle_types.h"
#include "gambling_types.h"
#include "globalVals_types.h"
#include "goods_types.h"
#include "guild_types.h"
#include "mail_types.h"
#include "option_types.h"
#include "paymentPlanBrief_types.h"
#include "reputationChangeItem_types.h"
#include "rewardBrief_types.h"
#include "reward_types.h"
#include "shieldItem_types.h"
#include "shopItem_types.h"
#include "skillLevelItem_types.h"
#include "skillSystem_types.h"
#include "tacticsSystem_types.h"
#include "trainRoomItem_types.h"
#include "userBriefInfo_types.h"
#include "userbase_types.h"
#include "userteam_types.h"
#include "vipItem_types.h"
#include "winningQuestion_types.h"

using namespace recordtest;

namespace {

// Seeded source of varied values: extremes as well as ordinary ones.
class Rng {
public:
    // The seed fixes the whole sequence of draws, so a failing seed fails again in the same build.
    // Between standard libraries the values may differ, since the standard pins down the output of
    // mt19937 but not that of the distributions.
    explicit Rng(uint32_t seed) : gen_(seed) {}
    // Picks one of six equally likely outcomes. Four of them are the fixed values 0, min, max and
    // -1, and the other two share the uniform draw, so about a third of the results come from the
    // full range. For int8_t the fixed values are 0, -128, 127 and -1. The boundaries turn up far
    // more often than a plain uniform draw over a wide type would give them.
    template <class I>
    I integer() {
        switch (pick(6)) {
            case 0:
                return 0;
            case 1:
                return std::numeric_limits<I>::min();
            case 2:
                return std::numeric_limits<I>::max();
            case 3:
                // Minus one has all bits set in two's complement, so a codec that widens without
                // extending the sign shows up here: an int8_t of -1 would come back from a wider
                // type as 255.
                return static_cast<I>(-1);
            default: {
                // The draw is made in int64_t because the standard does not allow
                // uniform_int_distribution over character-sized types such as int8_t. The bounds
                // are those of I, so the cast back loses nothing. For int64_t itself the bounds
                // span the whole type.
                std::uniform_int_distribution<int64_t> d(std::numeric_limits<I>::min(),
                                                         std::numeric_limits<I>::max());
                return static_cast<I>(d(gen_));
            }
        }
    }
    // Never yields NaN, because NaN compares unequal to itself and the equality check in the test
    // would fail even after a perfect round trip. Zero, -0.5, a huge value and a tiny one each
    // have a one in six chance, and the remaining third is uniform within a million either side of
    // zero.
    double real() {
        switch (pick(6)) {
            case 0:
                return 0.0;
            case 1:
                return -0.5;
            case 2:
                // Far above the float maximum of about 3.4e38, so a codec that narrowed doubles to
                // float on the way could not return this value.
                return 1e300;
            case 3:
                // The smallest positive subnormal, about 4.9e-324. It is lost by anything that
                // flushes subnormals to zero or passes the value through too few decimal digits.
                return std::numeric_limits<double>::denorm_min();
            default:
                return std::uniform_real_distribution<double>(-1e6, 1e6)(gen_);
        }
    }
    // Both outcomes are equally likely: pick(2) gives 0 or 1, and 1 means true.
    bool flag() { return pick(2) == 1; }
    // Container sizes stay small so nested records stay cheap.
    size_t count() { return static_cast<size_t>(pick(4)); }
    // Builds a string of 0 to 8 bytes, each drawn from 0 to 255. Empty strings, embedded NUL bytes
    // and sequences that are not valid UTF-8 therefore all occur, and a codec has to carry the
    // length explicitly and treat the content as raw bytes to pass.
    std::string text() {
        // The length is drawn before the content, and the NUL characters are placeholders that the
        // loop below overwrites one by one.
        std::string s(static_cast<size_t>(pick(9)), '\0');
        for (char& c : s) c = static_cast<char>(pick(256));
        return s;
    }

private:
    // Returns a value from 0 to n - 1. The distribution includes both of its bounds, hence the n -
    // 1; pick(4) gives 0, 1, 2 or 3. n must be at least 1, since a distribution whose upper bound
    // lies below its lower one is undefined.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }
    // Shared by all draws of this object, so each value depends on how many draws came before it.
    // Adding, removing or reordering a fill call changes the values of the fields that follow it
    // for the same seed.
    std::mt19937 gen_;
};

// The overloads of fill are chosen by the declared type of the field. The target is a non-const
// reference, which rules out implicit conversions: a field of a type with no overload, such as
// float or an unsigned integer, stops the build instead of being filled through some other type.
void fill(Rng& r, bool& v) { v = r.flag(); }
// The width is named explicitly so that the extremes match the field: 127 is the maximum drawn
// here, whereas the int32_t overload reaches 2147483647.
void fill(Rng& r, int8_t& v) { v = r.integer<int8_t>(); }
void fill(Rng& r, int16_t& v) { v = r.integer<int16_t>(); }
void fill(Rng& r, int32_t& v) { v = r.integer<int32_t>(); }
void fill(Rng& r, int64_t& v) { v = r.integer<int64_t>(); }
void fill(Rng& r, double& v) { v = r.real(); }
// Strings used as map keys come through here as well, so a key can be empty or hold arbitrary
// bytes.
void fill(Rng& r, std::string& v) { v = r.text(); }

// Enumerations take any 32-bit value, named or not.
template <class E>
std::enable_if_t<std::is_enum_v<E>> fill(Rng& r, E& v) {
    // Reusing the int32_t draw gives enumerations the same boundary values as plain integers.
    // Decoding must therefore keep a number that matches no enumerator rather than reject it or
    // replace it with a default.
    v = static_cast<E>(r.integer<int32_t>());
}

// Declaring all the record overloads up front lets one record's body call another's regardless of
// the order in which they are defined below. A new record type needs a prototype here and a
// definition further down.
void fill(Rng& r, ::kickvale::structs::Skill& v);
void fill(Rng& r, ::kickvale::structs::Player& v);
void fill(Rng& r, ::kickvale::structs::Goods& v);
void fill(Rng& r, ::kickvale::structs::structGoodsList& v);
void fill(Rng& r, ::kickvale::structs::Positions& v);
void fill(Rng& r, ::kickvale::structs::TeamFormation& v);
void fill(Rng& r, ::kickvale::structs::Userteam& v);
void fill(Rng& r, ::kickvale::structs::Userbase& v);
void fill(Rng& r, ::kickvale::structs::structUserBriefBase& v);
void fill(Rng& r, ::kickvale::structs::structPlayerBrief& v);
void fill(Rng& r, ::kickvale::structs::structGoodsBrief& v);
void fill(Rng& r, ::kickvale::structs::UserBriefInfo& v);
void fill(Rng& r, ::kickvale::structs::structRewardBrief& v);
void fill(Rng& r, ::kickvale::structs::structRewards& v);
void fill(Rng& r, ::kickvale::structs::PassiveSkillInfo& v);
void fill(Rng& r, ::kickvale::structs::ActiveSkillInfo& v);
void fill(Rng& r, ::kickvale::structs::SkillSystem& v);
void fill(Rng& r, ::kickvale::structs::TacticsInfo& v);
void fill(Rng& r, ::kickvale::structs::TacticsSystem& v);
void fill(Rng& r, ::ferv::Symbol& v);
void fill(Rng& r, ::ferv::SymbolSystem& v);
void fill(Rng& r, ::kickvale::structs::skillLevelCostItem& v);
void fill(Rng& r, ::kickvale::structs::skillLevelCost& v);
void fill(Rng& r, ::kickvale::structs::structVipItem& v);
void fill(Rng& r, ::kickvale::structs::gridCardPrice& v);
void fill(Rng& r, ::kickvale::structs::gridCardExpSupply& v);
void fill(Rng& r, ::kickvale::structs::gridCardSoftMoneyNeed& v);
void fill(Rng& r, ::kickvale::structs::gridCardExpNeed& v);
void fill(Rng& r, ::kickvale::structs::ShieldItem& v);
void fill(Rng& r, ::kickvale::structs::structCardPackage& v);
void fill(Rng& r, ::kickvale::structs::structAdvanceItem& v);
void fill(Rng& r, ::kickvale::structs::ShopItem& v);
void fill(Rng& r, ::kickvale::structs::structPaymentPlanBrief& v);
void fill(Rng& r, ::kickvale::structs::structTrainRoomLevel& v);
void fill(Rng& r, ::kickvale::structs::structTrainRoomItem& v);
void fill(Rng& r, ::kickvale::structs::GamblingMatch& v);
void fill(Rng& r, ::kickvale::structs::UserGamblingMatchInfo& v);
void fill(Rng& r, ::kickvale::gamblingBundle::GamblingBundle& v);
void fill(Rng& r, ::kickvale::campUserInfo::structCampUserInfo& v);
void fill(Rng& r, ::kickvale::campInfo::structCampInfo& v);
void fill(Rng& r, ::kickvale::structs::OptString& v);
void fill(Rng& r, ::kickvale::structs::OptI32& v);
void fill(Rng& r, ::kickvale::structs::OptI16& v);
void fill(Rng& r, ::kickvale::structs::OptByte& v);
void fill(Rng& r, ::kickvale::structs::OptBool& v);
void fill(Rng& r, ::kickvale::structs::OptDouble& v);
void fill(Rng& r, ::kickvale::structs::structRCItem& v);
void fill(Rng& r, ::kickvale::structs::ABroadcasting& v);
void fill(Rng& r, ::kickvale::structs::structAnswer& v);
void fill(Rng& r, ::kickvale::structs::structQuestion& v);
void fill(Rng& r, ::kickvale::structs::structSheetStatic& v);
void fill(Rng& r, ::kickvale::structs::structSheet& v);
void fill(Rng& r, ::kickvale::structs::AMail& v);
void fill(Rng& r, ::kickvale::structs::structGuildBase& v);
void fill(Rng& r, ::kickvale::structs::structGuildMember& v);
void fill(Rng& r, ::kickvale::structs::structGuildDetail& v);
void fill(Rng& r, ::kickvale::structs::RoundRecord& v);
void fill(Rng& r, ::kickvale::structs::PenaltyRecord& v);
void fill(Rng& r, ::kickvale::structs::UserActionResult& v);
void fill(Rng& r, ::kickvale::structs::GameResult& v);
void fill(Rng& r, ::kickvale::structs::structGachaItem& v);
void fill(Rng& r, ::ferv::Avatar& v);
void fill(Rng& r, ::ferv::AvatarSystem& v);
void fill(Rng& r, ::kickvale::structs::AchievementRow& v);
void fill(Rng& r, ::kickvale::structs::PosExtraWeights& v);
void fill(Rng& r, ::kickvale::structs::DefaultFormation& v);
void fill(Rng& r, ::kickvale::structs::FormationSystem& v);
void fill(Rng& r, ::kickvale::structs::structOnlineRewards& v);
void fill(Rng& r, ::kickvale::structs::structGlobalVals& v);

// Sets a new length of 0 to 3 and fills each element through the overload for T, which may itself
// be a container or a record. The loop binds auto& to the elements, so std::vector<bool>, whose
// iterators return proxy objects, does not work with this template.
template <class T>
void fill(Rng& r, std::vector<T>& v) {
    // Dropping the old elements first means that resize creates each one afresh, so nothing from
    // an earlier fill can survive in an element.
    v.clear();
    v.resize(r.count());
    for (auto& e : v) fill(r, e);
}

// Makes up to three insertions with random keys. Keys may repeat, so the map can end up smaller
// than the number drawn: with n = 3 and integer keys 0, 0 and 5 it holds two entries. Zero and the
// other boundary values are drawn often, which makes such repeats fairly common.
template <class K, class V>
void fill(Rng& r, std::map<K, V>& m) {
    m.clear();
    const size_t n = r.count();
    for (size_t i = 0; i < n; ++i) {
        // Value-initialized, so a scalar key starts from zero and a record key from its default
        // state before the draw.
        K key{};
        fill(r, key);
        // operator[] inserts a default value for a new key and returns the existing one for a
        // repeated key. In the second case the entry is filled again and the later draw wins.
        fill(r, m[key]);
    }
}

// The record overloads name their fields one by one, and this list has to follow the record's
// definition. A field left out would keep whatever its constructor gave it in both the original
// and the target, so the comparison would succeed without testing that field. Types missing from
// RoundTripTypes, like this one, are tested only as far as a listed record contains them.
void fill(Rng& r, ::kickvale::structs::Skill& v) {
    fill(r, v.Id);
    fill(r, v.Level);
}
// Fields are drawn independently and without regard to game rules. Rank can exceed RankMax, and
// Age or Height can be negative. The round trip covers representation alone, so encoding and
// decoding must not clamp or validate values.
void fill(Rng& r, ::kickvale::structs::Player& v) {
    fill(r, v.UniqueID);
    fill(r, v.Nation);
    fill(r, v.Position);
    fill(r, v.Name);
    fill(r, v.CriticalAttack);
    fill(r, v.Age);
    fill(r, v.Property);
    fill(r, v.RankMax);
    fill(r, v.Attack);
    fill(r, v.Defence);
    fill(r, v.Control);
    fill(r, v.GKAbility);
    fill(r, v.GK);
    fill(r, v.DR);
    fill(r, v.DC);
    fill(r, v.DL);
    fill(r, v.MR);
    fill(r, v.MC);
    fill(r, v.ML);
    fill(r, v.ST);
    fill(r, v.LFR);
    fill(r, v.RFR);
    fill(r, v.PassiveSkills);
    fill(r, v.ActiveSkills);
    fill(r, v.LeadSkills);
    fill(r, v.LegendSkills);
    fill(r, v.Height);
    fill(r, v.Weight);
    fill(r, v.TrainValue);
    fill(r, v.MoneyValue);
    fill(r, v.Brief);
    fill(r, v.Rank);
    fill(r, v.Level);
    fill(r, v.Exp);
    fill(r, v.UpRate);
    fill(r, v.BT);
    fill(r, v.Advance);
    fill(r, v.Form);
    fill(r, v.FormTime);
    fill(r, v.Stamia);
    fill(r, v.FormCount);
    fill(r, v.AntiCriticalAttack);
    fill(r, v.CriticalAttackRate);
    fill(r, v.AttackBase);
    fill(r, v.DefenceBase);
    fill(r, v.ControlBase);
    fill(r, v.GKAbilityBase);
    fill(r, v.Profile);
    fill(r, v.UserId);
    fill(r, v.MaxPassiveSkills);
    fill(r, v.MaxActiveSkills);
    fill(r, v.MaxLeadSkills);
    fill(r, v.MaxLegendSkills);
    fill(r, v.PlayerId);
    fill(r, v.Joker);
}
// Leaving one of these calls out costs coverage of that field without causing a failure, so a
// field added to the record belongs here too.
void fill(Rng& r, ::kickvale::structs::Goods& v) {
    fill(r, v.Id);
    fill(r, v.UniqueID);
    fill(r, v.Name);
    fill(r, v.Brief);
    fill(r, v.MaxRepeat);
    fill(r, v.SellAble);
    fill(r, v.RobAble);
    fill(r, v.Rank);
    fill(r, v.Size);
    fill(r, v.TrainValue);
    fill(r, v.MoneyValue);
    fill(r, v.Category);
    fill(r, v.Group);
    fill(r, v.Package);
    fill(r, v.DropOut);
    fill(r, v.Profile);
    fill(r, v.Quantity);
    fill(r, v.GetTime);
    fill(r, v.inClubs);
}
void fill(Rng& r, ::kickvale::structs::structGoodsList& v) { fill(r, v.GoodsList); }
void fill(Rng& r, ::kickvale::structs::Positions& v) { fill(r, v.position2players); }
// Has no entry in RoundTripTypes, so its fields are checked through the records that hold it, and
// an error in its encoding shows up as a failure of the enclosing type.
void fill(Rng& r, ::kickvale::structs::TeamFormation& v) {
    fill(r, v.FormationId);
    fill(r, v.TeamPositions);
    fill(r, v.Captain);
}
void fill(Rng& r, ::kickvale::structs::Userteam& v) {
    fill(r, v.Players);
    fill(r, v.Formations);
    fill(r, v.CurrentFormationId);
    fill(r, v.TeamID);
    fill(r, v.Name);
    fill(r, v.IsUserTeam);
}
// Times, counters and balances are all plain values here. A count can come out as the minimum of
// its type and a time can be negative, which tests the full range of each field instead of the
// range a running game would use.
void fill(Rng& r, ::kickvale::structs::Userbase& v) {
    fill(r, v.Id);
    fill(r, v.InviteCode);
    fill(r, v.Name);
    fill(r, v.Tutorial);
    fill(r, v.VIP);
    fill(r, v.Level);
    fill(r, v.Exp);
    fill(r, v.Energy);
    fill(r, v.EnergyMax);
    fill(r, v.SoftMoney);
    fill(r, v.GamblingMoney);
    fill(r, v.Crystal);
    fill(r, v.SkillDrug);
    fill(r, v.SkillLocker);
    fill(r, v.HardMoney);
    fill(r, v.Stimulant);
    fill(r, v.Fans);
    fill(r, v.BallSoul);
    fill(r, v.Joker);
    fill(r, v.BagSize);
    fill(r, v.BuyBagCount);
    fill(r, v.EnergyUpdateTime);
    fill(r, v.LastNormalId);
    fill(r, v.CallingHelpEndTime);
    fill(r, v.LastHardId);
    fill(r, v.Reputation);
    fill(r, v.ReputationRank);
    fill(r, v.NextReputationTime);
    fill(r, v.HardMoneyBought);
    fill(r, v.AboutRewardReceived);
    fill(r, v.LastGachaFreeTime);
    fill(r, v.Gacha4Count);
    fill(r, v.Gacha5Count);
    fill(r, v.Profile);
    fill(r, v.AvatarId);
    fill(r, v.UsePiecesCount);
    fill(r, v.CurServerTime);
    fill(r, v.ShieldTime);
    fill(r, v.BuyEnergyCount);
    fill(r, v.pvpCount);
    fill(r, v.ReputationCount);
    fill(r, v.BuySoftCount);
    fill(r, v.CallHelpCount);
    fill(r, v.GachaStatus);
    fill(r, v.BoostFriendCount);
    fill(r, v.ChapterReward);
    fill(r, v.Credit);
}
// Shares many field names with Userbase but is a type of its own, so it needs its own overload,
// and a change to one list does not carry over to the other.
void fill(Rng& r, ::kickvale::structs::structUserBriefBase& v) {
    fill(r, v.Id);
    fill(r, v.Name);
    fill(r, v.VIP);
    fill(r, v.Level);
    fill(r, v.SoftMoney);
    fill(r, v.Fans);
    fill(r, v.LastNormalId);
    fill(r, v.LastHardId);
    fill(r, v.ReputationRank);
    fill(r, v.Profile);
    fill(r, v.GuildId);
    fill(r, v.AvatarId);
    fill(r, v.GuildName);
    fill(r, v.GuildFans);
    fill(r, v.cpInstanceId);
    fill(r, v.Credit);
}
void fill(Rng& r, ::kickvale::structs::structPlayerBrief& v) {
    fill(r, v.UniqueID);
    fill(r, v.PlayerId);
    fill(r, v.Name);
    fill(r, v.RankMax);
    fill(r, v.Rank);
    fill(r, v.Profile);
}
void fill(Rng& r, ::kickvale::structs::structGoodsBrief& v) {
    fill(r, v.Id);
    fill(r, v.UniqueID);
    fill(r, v.Name);
    fill(r, v.Category);
    fill(r, v.Rank);
    fill(r, v.DropOut);
    fill(r, v.Profile);
    fill(r, v.Quantity);
}
// The nested parts have their own overloads, reached through the declared type of each field. That
// makes this record a check on nesting as well as on its own values.
void fill(Rng& r, ::kickvale::structs::UserBriefInfo& v) {
    fill(r, v.UserBriefBase);
    fill(r, v.TeamFormationId);
    fill(r, v.UserPlayersBrief);
    fill(r, v.UserGoodsBrief);
    fill(r, v.UserRankGoods);
}
void fill(Rng& r, ::kickvale::structs::structRewardBrief& v) {
    fill(r, v.SoftMoney);
    fill(r, v.Crystal);
    fill(r, v.SkillDrug);
    fill(r, v.SkillLocker);
    fill(r, v.HardMoney);
    fill(r, v.Stimulant);
    fill(r, v.Energy);
    fill(r, v.BallSoul);
    fill(r, v.Joker);
    fill(r, v.Players);
    fill(r, v.VIP);
    fill(r, v.Goods);
}
// The field names match those of structRewardBrief one for one, yet the two are unrelated types to
// the compiler and each needs an overload. Players and Goods resolve by the types declared in this
// record, which need not be those used in the other.
void fill(Rng& r, ::kickvale::structs::structRewards& v) {
    fill(r, v.SoftMoney);
    fill(r, v.Crystal);
    fill(r, v.SkillDrug);
    fill(r, v.SkillLocker);
    fill(r, v.HardMoney);
    fill(r, v.Stimulant);
    fill(r, v.Energy);
    fill(r, v.BallSoul);
    fill(r, v.Joker);
    fill(r, v.Players);
    fill(r, v.VIP);
    fill(r, v.Goods);
}
// Scripts, descriptions and flags are filled by type alone. Nothing here has to parse, and IsLua
// is drawn without looking at EffectScript, so the codec must carry the two independently.
void fill(Rng& r, ::kickvale::structs::PassiveSkillInfo& v) {
    fill(r, v.Name);
    fill(r, v.NameStrId);
    fill(r, v.ID);
    fill(r, v.EffectScript);
    fill(r, v.Description);
    fill(r, v.DescStrId);
    fill(r, v.EffectString);
    fill(r, v.IsLua);
    fill(r, v.EffectValus);
    fill(r, v.SType);
    fill(r, v.IsAbs);
    fill(r, v.Rank);
}
void fill(Rng& r, ::kickvale::structs::ActiveSkillInfo& v) {
    fill(r, v.Name);
    fill(r, v.NameStrId);
    fill(r, v.ID);
    fill(r, v.EffectScript);
    fill(r, v.Description);
    fill(r, v.DescStrId);
    fill(r, v.KeyString);
    fill(r, v.Anim);
    fill(r, v.EndAnim);
    fill(r, v.SType);
    fill(r, v.ResultString);
    fill(r, v.IsLua);
    fill(r, v.EffectValus);
    fill(r, v.ProbabilityValues);
    fill(r, v.Rank);
}
void fill(Rng& r, ::kickvale::structs::SkillSystem& v) {
    fill(r, v.PassiveSkills);
    fill(r, v.ActiveSkills);
}
// The middle of the list is a grid: Filter, Sorter, TecFilter and PowerFix for the suffixes 0 to
// 2, once plain and once with the O prefix, which makes 4 x 3 x 2 = 24 fields. When editing, check
// both prefix and suffix, because a name written twice means another one is left unfilled.
void fill(Rng& r, ::kickvale::structs::TacticsInfo& v) {
    fill(r, v.Name);
    fill(r, v.ResourceFile);
    fill(r, v.NameStrId);
    fill(r, v.Filter0);
    fill(r, v.Sorter0);
    fill(r, v.TecFilter0);
    fill(r, v.PowerFix0);
    fill(r, v.Filter1);
    fill(r, v.Sorter1);
    fill(r, v.TecFilter1);
    fill(r, v.PowerFix1);
    fill(r, v.Filter2);
    fill(r, v.Sorter2);
    fill(r, v.TecFilter2);
    fill(r, v.PowerFix2);
    fill(r, v.OFilter0);
    fill(r, v.OSorter0);
    fill(r, v.OTecFilter0);
    fill(r, v.OPowerFix0);
    fill(r, v.OFilter1);
    fill(r, v.OSorter1);
    fill(r, v.OTecFilter1);
    fill(r, v.OPowerFix1);
    fill(r, v.OFilter2);
    fill(r, v.OSorter2);
    fill(r, v.OTecFilter2);
    fill(r, v.OPowerFix2);
    fill(r, v.TriggerMax);
    fill(r, v.ID);
    fill(r, v.CostHp);
}
void fill(Rng& r, ::kickvale::structs::TacticsSystem& v) { fill(r, v.Tacticses); }
void fill(Rng& r, ::ferv::Symbol& v) {
    fill(r, v.Id);
    fill(r, v.Name);
    fill(r, v.Prize);
    fill(r, v.SType);
    fill(r, v.Owned);
}
void fill(Rng& r, ::ferv::SymbolSystem& v) { fill(r, v.Symbols); }
void fill(Rng& r, ::kickvale::structs::skillLevelCostItem& v) {
    fill(r, v.SoftMoney);
    fill(r, v.SkillDrug);
}
void fill(Rng& r, ::kickvale::structs::skillLevelCost& v) {
    fill(r, v.PassiveSkill);
    fill(r, v.ActiveSkill);
    fill(r, v.LeadSkill);
    fill(r, v.LegendSkill);
}
void fill(Rng& r, ::kickvale::structs::structVipItem& v) {
    fill(r, v.HardMoneyNeed);
    fill(r, v.BuyEnergyCount);
    fill(r, v.RefreshClubCount);
    fill(r, v.pvpCount);
    fill(r, v.ReputationCount);
    fill(r, v.BuySoftCount);
    fill(r, v.CallHelpCount);
    fill(r, v.BoostFriendCount);
    fill(r, v.ShieldTime);
    fill(r, v.ReceiveReputationDuration);
    fill(r, v.BagSizeIncrease);
    fill(r, v.Speed);
    fill(r, v.WipeOutCount);
    fill(r, v.CriticleBuySoft);
}
void fill(Rng& r, ::kickvale::structs::gridCardPrice& v) { fill(r, v.CardPriceGrid); }
void fill(Rng& r, ::kickvale::structs::gridCardExpSupply& v) { fill(r, v.CardExpSupplyGrid); }
void fill(Rng& r, ::kickvale::structs::gridCardSoftMoneyNeed& v) {
    fill(r, v.CardSoftMoneyNeedGrid);
}
void fill(Rng& r, ::kickvale::structs::gridCardExpNeed& v) { fill(r, v.CardExpNeedGrid); }
void fill(Rng& r, ::kickvale::structs::ShieldItem& v) {
    fill(r, v.ShieldId);
    fill(r, v.HardCost);
    fill(r, v.ShieldTime);
    fill(r, v.Brief);
}
void fill(Rng& r, ::kickvale::structs::structCardPackage& v) {
    fill(r, v.PackageId);
    fill(r, v.CostSoft);
    fill(r, v.CostHard);
    fill(r, v.CardNumber);
    fill(r, v.PackageIcon);
    fill(r, v.Name);
    fill(r, v.Brief);
    fill(r, v.PlayerList);
    fill(r, v.GoodsList);
}
// MinRankNeed and MaxRankNeed are separate draws, so the minimum may be larger than the maximum.
// Both have to come back as they were, with no swapping or sorting.
void fill(Rng& r, ::kickvale::structs::structAdvanceItem& v) {
    fill(r, v.AdvanceId);
    fill(r, v.CostSoft);
    fill(r, v.CostCrystal);
    fill(r, v.CountNeed);
    fill(r, v.MinRankNeed);
    fill(r, v.MaxRankNeed);
    fill(r, v.UserLevelNeed);
    fill(r, v.LevelNeed);
    fill(r, v.OfferLevelNeed);
    fill(r, v.UpRateCurrent);
    fill(r, v.NextAdvance);
}
void fill(Rng& r, ::kickvale::structs::ShopItem& v) {
    fill(r, v.AppleKey);
    fill(r, v.Cost);
    fill(r, v.Count);
    fill(r, v.Extra);
    fill(r, v.Brief);
}
void fill(Rng& r, ::kickvale::structs::structPaymentPlanBrief& v) {
    fill(r, v.AppleKey);
    fill(r, v.Cost);
    fill(r, v.Title);
    fill(r, v.SpecialOffer);
    fill(r, v.Offer);
    fill(r, v.DayCount);
    fill(r, v.Brief);
}
void fill(Rng& r, ::kickvale::structs::structTrainRoomLevel& v) {
    fill(r, v.RoomLevel);
    fill(r, v.TimeNeed);
    fill(r, v.NormalExpGot);
    fill(r, v.HeavyExpGot);
    fill(r, v.NormalCost);
    fill(r, v.HeavyCost);
    fill(r, v.UpgradeCost);
    fill(r, v.InstUnitCost);
}
void fill(Rng& r, ::kickvale::structs::structTrainRoomItem& v) {
    fill(r, v.RoomId);
    fill(r, v.RoomLevel);
    fill(r, v.Enabled);
    fill(r, v.EnableLevel);
    fill(r, v.EnableCost);
    fill(r, v.TrainPlayerId);
    fill(r, v.TrainMode);
    fill(r, v.EndTime);
    fill(r, v.UpdateTime);
    fill(r, v.ExpGot);
    fill(r, v.EndLevel);
    fill(r, v.EndExp);
}
// The fields for sides A and B have the same shape, so mixing them up in encoding or decoding
// would compile. Separate draws make the two sides differ for most seeds, which lets the equality
// check notice an exchange.
void fill(Rng& r, ::kickvale::structs::GamblingMatch& v) {
    fill(r, v.Id);
    fill(r, v.KickOffTime);
    fill(r, v.TeamAScore);
    fill(r, v.TeamBScore);
    fill(r, v.OddsAWin);
    fill(r, v.OddsBWin);
    fill(r, v.OddsDraw);
    fill(r, v.Status);
    fill(r, v.LeagueName);
    fill(r, v.LeagueIcon);
    fill(r, v.TeamA);
    fill(r, v.TeamAIcon);
    fill(r, v.TeamB);
    fill(r, v.TeamBIcon);
}
void fill(Rng& r, ::kickvale::structs::UserGamblingMatchInfo& v) {
    fill(r, v.GamblingMatchId);
    fill(r, v.AWin);
    fill(r, v.BWin);
    fill(r, v.Draw);
    fill(r, v.Reward);
    fill(r, v.Received);
}
void fill(Rng& r, ::kickvale::gamblingBundle::GamblingBundle& v) {
    fill(r, v.Type);
    fill(r, v.BundleId);
    fill(r, v.Cost);
}
void fill(Rng& r, ::kickvale::campUserInfo::structCampUserInfo& v) {
    fill(r, v.UserId);
    fill(r, v.Name);
    fill(r, v.AvatarId);
    fill(r, v.CampId);
    fill(r, v.Score);
    fill(r, v.Fans);
    fill(r, v.GetUserTeamURL);
}
void fill(Rng& r, ::kickvale::campInfo::structCampInfo& v) {
    fill(r, v.CampId);
    fill(r, v.CampaignId);
    fill(r, v.CampName);
    fill(r, v.CampImage);
    fill(r, v.CampScore);
    fill(r, v.CampStatus);
    fill(r, v.CampMemberCount);
    fill(r, v.CampRank);
}
// Value and IsDefined are drawn separately, here and in the five similar records that follow. A
// record can have IsDefined false and still hold a non-default Value, and that value has to
// survive as well. A codec that skipped Value when IsDefined is false would fail this test.
void fill(Rng& r, ::kickvale::structs::OptString& v) {
    fill(r, v.Value);
    fill(r, v.IsDefined);
}
void fill(Rng& r, ::kickvale::structs::OptI32& v) {
    fill(r, v.Value);
    fill(r, v.IsDefined);
}
void fill(Rng& r, ::kickvale::structs::OptI16& v) {
    fill(r, v.Value);
    fill(r, v.IsDefined);
}
void fill(Rng& r, ::kickvale::structs::OptByte& v) {
    fill(r, v.Value);
    fill(r, v.IsDefined);
}
// Only four combinations exist for this record, so the twelve seeds are likely to repeat some of
// them.
void fill(Rng& r, ::kickvale::structs::OptBool& v) {
    fill(r, v.Value);
    fill(r, v.IsDefined);
}
void fill(Rng& r, ::kickvale::structs::OptDouble& v) {
    fill(r, v.Value);
    fill(r, v.IsDefined);
}
void fill(Rng& r, ::kickvale::structs::structRCItem& v) {
    fill(r, v.Id);
    fill(r, v.Cost);
    fill(r, v.Description);
    fill(r, v.Contents);
    fill(r, v.LimitAll);
    fill(r, v.LimitDaily);
}
void fill(Rng& r, ::kickvale::structs::ABroadcasting& v) {
    fill(r, v.id);
    fill(r, v.content);
    fill(r, v.bctType);
}
void fill(Rng& r, ::kickvale::structs::structAnswer& v) {
    fill(r, v.answerId);
    fill(r, v.option);
    fill(r, v.selected);
    fill(r, v.isCorrect);
}
// AnswerMap is filled independently of isMulti and isAnswered, so a question marked as answered
// may have no answers at all. Empty and contradictory contents are valid input for the round trip.
void fill(Rng& r, ::kickvale::structs::structQuestion& v) {
    fill(r, v.questionId);
    fill(r, v.isMulti);
    fill(r, v.isAnswered);
    fill(r, v.title);
    fill(r, v.description);
    fill(r, v.AnswerMap);
}
void fill(Rng& r, ::kickvale::structs::structSheetStatic& v) {
    fill(r, v.correctCount);
    fill(r, v.wrongCount);
    fill(r, v.noAnswerCount);
}
void fill(Rng& r, ::kickvale::structs::structSheet& v) {
    fill(r, v.sheetId);
    fill(r, v.QuestionList);
    fill(r, v.SheetType);
    fill(r, v.SheetStatic);
}
void fill(Rng& r, ::kickvale::structs::AMail& v) {
    fill(r, v.id);
    fill(r, v.Title);
    fill(r, v.Content);
    fill(r, v.CreateTime);
    fill(r, v.Status);
    fill(r, v.RewardBrief);
}
void fill(Rng& r, ::kickvale::structs::structGuildBase& v) {
    fill(r, v.Id);
    fill(r, v.Name);
    fill(r, v.Brief);
    fill(r, v.Symbol);
    fill(r, v.ConfirmMethod);
    fill(r, v.MinFans);
    fill(r, v.MaxPlayersPerUser);
    fill(r, v.Level);
    fill(r, v.Fans);
    fill(r, v.Ranking);
    fill(r, v.VoteLeague);
    fill(r, v.CurMembers);
    fill(r, v.MaxMembers);
    fill(r, v.FormationId);
    fill(r, v.CreateTime);
    fill(r, v.State);
    fill(r, v.guildChampionshipTeamId);
    fill(r, v.guildChampionshipInstanceId);
    fill(r, v.guildChampionshipInstanceState);
}
// GuildUserBase is filled through the overload for its own type, so a member carries a complete
// nested record in addition to its own fields.
void fill(Rng& r, ::kickvale::structs::structGuildMember& v) {
    fill(r, v.MemberId);
    fill(r, v.GuildUserBase);
    fill(r, v.Role);
    fill(r, v.Confirmed);
    fill(r, v.FavoriteFormation);
    fill(r, v.VoteLeague);
    fill(r, v.JoinTime);
}
void fill(Rng& r, ::kickvale::structs::structGuildDetail& v) {
    fill(r, v.GuildBase);
    fill(r, v.GuildMembers);
    fill(r, v.GuildTeam);
}
// Attack and defend each have three slots, 0 to 2, of seven fields: player, power, skill, hp,
// legend player, legend type and critical. That gives 42 fields between DefendClub and
// IsAttackWin. The names are nearly identical, so a copied line with an unchanged suffix would
// fill one slot twice and leave another at its initial value.
void fill(Rng& r, ::kickvale::structs::RoundRecord& v) {
    fill(r, v.TacticsID);
    fill(r, v.TacticsName);
    fill(r, v.AttackClub);
    fill(r, v.DefendClub);
    fill(r, v.AttackPlayer0);
    fill(r, v.AttackPower0);
    fill(r, v.AttackSkill0);
    fill(r, v.AttackHp0);
    fill(r, v.Atk0LegendPlayer);
    fill(r, v.Atk0LegendType);
    fill(r, v.AttackCritical0);
    fill(r, v.AttackPlayer1);
    fill(r, v.AttackPower1);
    fill(r, v.AttackSkill1);
    fill(r, v.AttackHp1);
    fill(r, v.Atk1LegendPlayer);
    fill(r, v.Atk1LegendType);
    fill(r, v.AttackCritical1);
    fill(r, v.AttackPlayer2);
    fill(r, v.AttackPower2);
    fill(r, v.AttackSkill2);
    fill(r, v.AttackHp2);
    fill(r, v.Atk2LegendPlayer);
    fill(r, v.Atk2LegendType);
    fill(r, v.AttackCritical2);
    fill(r, v.DefendPlayer0);
    fill(r, v.DefendPower0);
    fill(r, v.DefendSkill0);
    fill(r, v.DefendHp0);
    fill(r, v.Def0LegendPlayer);
    fill(r, v.Def0LegendType);
    fill(r, v.DefendCritical0);
    fill(r, v.DefendPlayer1);
    fill(r, v.DefendPower1);
    fill(r, v.DefendSkill1);
    fill(r, v.DefendHp1);
    fill(r, v.Def1LegendPlayer);
    fill(r, v.Def1LegendType);
    fill(r, v.DefendCritical1);
    fill(r, v.DefendPlayer2);
    fill(r, v.DefendPower2);
    fill(r, v.DefendSkill2);
    fill(r, v.DefendHp2);
    fill(r, v.Def2LegendPlayer);
    fill(r, v.Def2LegendType);
    fill(r, v.DefendCritical2);
    fill(r, v.IsAttackWin);
    fill(r, v.AttackGkHp);
    fill(r, v.DefendGkHp);
    fill(r, v.HasShoot);
    fill(r, v.Time);
}
void fill(Rng& r, ::kickvale::structs::PenaltyRecord& v) {
    fill(r, v.PlayerId);
    fill(r, v.Scored);
}
void fill(Rng& r, ::kickvale::structs::UserActionResult& v) { fill(r, v.ActionEffectValus); }
// The scores are not derived from RoundRecords or the penalty lists. Score0 may be negative while
// the lists are empty, so nothing in the codec may recompute one from the other.
void fill(Rng& r, ::kickvale::structs::GameResult& v) {
    fill(r, v.RoundRecords);
    fill(r, v.InitialHps);
    fill(r, v.Score0);
    fill(r, v.Score1);
    fill(r, v.GameFullTime);
    fill(r, v.PenaltyScore0);
    fill(r, v.PenaltyScore1);
    fill(r, v.PenaltyRecords0);
    fill(r, v.PenaltyRecords1);
    fill(r, v.GkInitHp0);
    fill(r, v.GkInitHp1);
}
void fill(Rng& r, ::kickvale::structs::structGachaItem& v) {
    fill(r, v.GachaId);
    fill(r, v.CostSoft);
    fill(r, v.CostHard);
    fill(r, v.CostDirect);
    fill(r, v.MinRank);
    fill(r, v.MaxRank);
    fill(r, v.Brief);
}
void fill(Rng& r, ::ferv::Avatar& v) {
    fill(r, v.Id);
    fill(r, v.Name);
    fill(r, v.PlayerName);
    fill(r, v.Prize);
    fill(r, v.AType);
    fill(r, v.Owned);
}
void fill(Rng& r, ::ferv::AvatarSystem& v) { fill(r, v.Avatars); }
// Conditions and expressions are stored data at this point and are not evaluated, so their random
// content has no effect beyond the comparison.
void fill(Rng& r, ::kickvale::structs::AchievementRow& v) {
    fill(r, v.ID);
    fill(r, v.StarLevel);
    fill(r, v.Brief);
    fill(r, v.TypeID);
    fill(r, v.TypeName);
    fill(r, v.GroupID);
    fill(r, v.GroupName);
    fill(r, v.FinishCondition);
    fill(r, v.ProgressExpression);
    fill(r, v.BonusSoftMoney);
    fill(r, v.BonusHardMoney);
    fill(r, v.IsUnlocked);
    fill(r, v.HasReceiveReward);
}
void fill(Rng& r, ::kickvale::structs::PosExtraWeights& v) {
    fill(r, v.AttackWeight);
    fill(r, v.ControlWeight);
    fill(r, v.DefendWeight);
    fill(r, v.KeepWeight);
}
void fill(Rng& r, ::kickvale::structs::DefaultFormation& v) {
    fill(r, v.FormPoses);
    fill(r, v.Name);
    fill(r, v.UID);
    fill(r, v.Pos2Weights);
    fill(r, v.Desc);
    fill(r, v.DescId);
}
void fill(Rng& r, ::kickvale::structs::FormationSystem& v) { fill(r, v.Id2DefaultFormations); }
void fill(Rng& r, ::kickvale::structs::structOnlineRewards& v) {
    fill(r, v.onlineDuration);
    fill(r, v.onlineRewardBrief);
}
// The widest record in the suite, and one that nests many of the others. The limit of three
// elements per container matters most here: containers nested three deep hold at most 3 x 3 x 3 =
// 27 innermost elements, while a limit of ten would allow 1000.
void fill(Rng& r, ::kickvale::structs::structGlobalVals& v) {
    fill(r, v.BuyEnergyHardCost);
    fill(r, v.BuyFormationHardCost);
    fill(r, v.BuyEnergyValue);
    fill(r, v.BuySlotCost);
    fill(r, v.TipsList);
    fill(r, v.CreateGuildSoftCost);
    fill(r, v.BagIncreaseDef);
    fill(r, v.MaxBagSize);
    fill(r, v.BagSizeStep);
    fill(r, v.GachaDef);
    fill(r, v.PlayerPackagesDef);
    fill(r, v.GoodsPackagesDef);
    fill(r, v.EnergyIncreaseStep);
    fill(r, v.VIPDef);
    fill(r, v.ShopDef);
    fill(r, v.CommodityListDef);
    fill(r, v.UserLevelExp);
    fill(r, v.RankMoneyRate);
    fill(r, v.GoodsExp2MoneyNeed);
    fill(r, v.AvatarSystemDef);
    fill(r, v.SymbolSystemDef);
    fill(r, v.JokerRate);
    fill(r, v.HardMoneyGotByBind);
    fill(r, v.ChangeNameCostHardMoney);
    fill(r, v.CallHelpCostSoftMoney);
    fill(r, v.BoostCostSoftMoney);
    fill(r, v.BoostRatePerSlot);
    fill(r, v.BoostExpGot);
    fill(r, v.ReputationRule);
    fill(r, v.RCItemList);
    fill(r, v.mapCreditRewards);
    fill(r, v.listOnlineRewards);
    fill(r, v.SurpassReward);
    fill(r, v.CardPriceDef);
    fill(r, v.CardExpSupplyDef);
    fill(r, v.CardSoftMoneyNeedDef);
    fill(r, v.CardExpNeedDef);
    fill(r, v.ReputationGot);
    fill(r, v.ShieldDef);
    fill(r, v.LockPiecesCost);
    fill(r, v.LockPiecesCount);
    fill(r, v.RefreshClubCost);
    fill(r, v.AllUniformList);
    fill(r, v.BuySoft_CostHardBase);
    fill(r, v.BuySoft_CostHardStep);
    fill(r, v.BuySoft_GotSoft);
    fill(r, v.SearchOpSoftCost);
    fill(r, v.TrainroomLevelLimit);
    fill(r, v.PvpLevelLimit);
    fill(r, v.ChampionshipLevelLimit);
    fill(r, v.GuildLevelLimit);
    fill(r, v.ReputationLevelLimit);
    fill(r, v.HardModeLevelLimit);
    fill(r, v.EventModeLevelLimit);
    fill(r, v.EventModeLastNormalIdLimit);
    fill(r, v.TutorialRewardPlayerList);
    fill(r, v.BreakthroughMoney);
    fill(r, v.RankUpMoney);
    fill(r, v.allAdvanceItem);
    fill(r, v.RankUpJoker);
    fill(r, v.AllTrainRoomLevel);
    fill(r, v.AllTrainRoom);
    fill(r, v.DisassemblyDef);
    fill(r, v.MaxFriendsCount);
    fill(r, v.Achievements);
    fill(r, v.PlayersDic);
    fill(r, v.GoodsDic);
    fill(r, v.SkillRankDic);
    fill(r, v.PlayerRank2MinUserLevelDic);
    // FormationSystem and SkillSystem are fields of v here, although record types with the same
    // names exist. The overload follows from the declared type of the field and not from its name.
    fill(r, v.FormationSystem);
    fill(r, v.SkillSystem);
    fill(r, v.SkillLevelCostDef);
    fill(r, v.SkillLockDef);
    fill(r, v.MaxFormCount);
    fill(r, v.FormRecoverDuration);
    fill(r, v.FormRate);
    fill(r, v.InitCriticalAttack);
    fill(r, v.FightFormDef);
    fill(r, v.StimulantCostDef);
    fill(r, v.Exp2BallSoul);
    fill(r, v.BallSoul2SoftMoney);
    fill(r, v.GachaFreeDuration);
    fill(r, v.Gacha4Duration);
    fill(r, v.Gacha5Duration);
    fill(r, v.UsePiecesCount);
    fill(r, v.pvpRobUniformProprity);
    fill(r, v.pvpStimulantRange);
    fill(r, v.waRewardOnce);
    fill(r, v.waRewardAll);
    fill(r, v.InviteFriendsLimit);
    fill(r, v.InvitedRewards);
    fill(r, v.InviterRewards);
    fill(r, v.InviterFPRewardPercent);
    fill(r, v.PaymentPlans);
    fill(r, v.ChangeCampCostHardMoney);
    fill(r, v.ClearCampCDCostHardMoney);
    fill(r, v.CampWinnerRewards);
    fill(r, v.CampLoserRewards);
    fill(r, v.CampLoserCDTime);
    fill(r, v.mapCampRewards);
    fill(r, v.RefreshWipeOutCountCost);
    fill(r, v.BuyStimulantCost);
    fill(r, v.StimulantPackSize);
    // The maximum and minimum are independent draws, so they can arrive in the wrong order and
    // must be returned that way.
    fill(r, v.UnionRecommendMax);
    fill(r, v.UnionRecommendMin);
    fill(r, v.DisassemblyDefNew);
    fill(r, v.Id2VipRrivileges);
}

// Carries no state. It exists because typed tests need a fixture template, which is instantiated
// once for each listed type; the records themselves are local to the test body, so no data passes
// from one type to the next.
template <class T>
class SharedRecordsRoundTrip : public ::testing::Test {};

using RoundTripTypes = ::testing::Types<
    kickvale::structs::Player, kickvale::structs::Goods, kickvale::structs::structGoodsList,
    kickvale::structs::Userteam, kickvale::structs::Userbase, kickvale::structs::UserBriefInfo,
    kickvale::structs::structRewardBrief, kickvale::structs::structRewards,
    kickvale::structs::SkillSystem, kickvale::structs::TacticsSystem, ferv::SymbolSystem,
    kickvale::structs::skillLevelCost, kickvale::structs::structVipItem,
    kickvale::structs::gridCardPrice, kickvale::structs::gridCardExpSupply,
    kickvale::structs::gridCardSoftMoneyNeed, kickvale::structs::gridCardExpNeed,
    kickvale::structs::ShieldItem, kickvale::structs::structCardPackage,
    kickvale::structs::structAdvanceItem, kickvale::structs::ShopItem,
    kickvale::structs::structPaymentPlanBrief, kickvale::structs::structTrainRoomLevel,
    kickvale::structs::structTrainRoomItem, kickvale::structs::GamblingMatch,
    kickvale::structs::UserGamblingMatchInfo, kickvale::gamblingBundle::GamblingBundle,
    kickvale::campUserInfo::structCampUserInfo, kickvale::campInfo::structCampInfo,
    kickvale::structs::OptString, kickvale::structs::OptI32, kickvale::structs::OptI16,
    kickvale::structs::OptByte, kickvale::structs::OptBool, kickvale::structs::OptDouble,
    kickvale::structs::structRCItem, kickvale::structs::ABroadcasting,
    kickvale::structs::structSheet, kickvale::structs::AMail, kickvale::structs::structGuildDetail,
    kickvale::structs::GameResult, kickvale::structs::UserActionResult,
    kickvale::structs::structOnlineRewards, kickvale::structs::structGlobalVals>;
// Has to stand after the type list and before the TYPED_TEST that uses it. A type added to the
// list needs a fill overload and must work with encode and decodeInto. It also needs default and
// copy construction, ==, != and swap, since the test body uses all of these.
TYPED_TEST_SUITE(SharedRecordsRoundTrip, RoundTripTypes);

}  // namespace

// Runs once per type in RoundTripTypes, with TypeParam standing for the record. The checks are
// non-fatal EXPECT macros, so one bad seed does not hide the results of the others.
TYPED_TEST(SharedRecordsRoundTrip, EncodeThenDecodeGivesAnEqualRecord) {
    // Seeds are fixed rather than taken from the clock, so repeated runs of the same build test
    // the same records.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Adds the seed to the message of a failure inside this iteration, which is what is needed
        // to rebuild the failing record.
        SCOPED_TRACE(seed);
        Rng rng(seed);
        TypeParam original;
        fill(rng, original);
        // Kept for two uses: it is the input to the decoder and the reference for the second
        // encoding below.
        const Bytes bytes = encode(original);

        // Decoding into a record that holds other values replaces every field,
        // containers included, since every field is on the wire.
        TypeParam target;
        // The offset keeps the two seed ranges apart, 1 to 12 for the originals and 1001 to 1012
        // for the targets. With equal seeds the target would already match the original before
        // decoding, and a decoder that did nothing would pass.
        Rng other(seed + 1000);
        fill(other, target);
        decodeInto(&target, bytes);
        // Written as EXPECT_TRUE on the expression so that the record's operator== is called
        // directly and a failure does not dump two large records.
        EXPECT_TRUE(target == original);
        // Checked apart from ==, so that a != which disagrees with it is caught.
        EXPECT_FALSE(target != original);
        // Backs up the equality check. If decoding missed a field that operator== also ignored,
        // the target would still hold the value drawn from the other seed, and the bytes would
        // normally differ.
        EXPECT_EQ(encode(target), bytes);

        // The swap below changes its arguments, so it works on a copy and the original stays
        // intact for the last comparison. This also exercises the copy constructor: a field lost
        // in copying would be missing from swapped.
        TypeParam copy(original);
        TypeParam swapped;
        // The call is unqualified so that argument-dependent lookup can find a swap declared in
        // the record's own namespace.
        swap(copy, swapped);
        // Since swapped started out default-constructed, equality here means that the swap carried
        // over the contents of all fields that == compares, nested containers included.
        EXPECT_TRUE(swapped == original);
    }
}
