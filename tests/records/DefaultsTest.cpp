// Defaults and presence flags at construction: a flag is set exactly for
// the fields that have a default in the IDL.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Account_types.h"
#include "AvatarSystem_types.h"
#include "Chapter_types.h"
#include "booster_types.h"
#include "championship_types.h"
#include "chatMessage_types.h"
#include "checkMailVerify_types.h"
#include "clientInfo_types.h"
#include "clubBase_types.h"
#include "config_types.h"
#include "formationSystem_types.h"
#include "gachaItem_types.h"
#include "getAccountUserList_types.h"
#include "getUpdatePacks_types.h"
#include "login_types.h"
#include "packageSpecial_types.h"
#include "queryInvitationStatus_types.h"

namespace ks = kickvale::structs;
namespace kt = kickvale::transport;

namespace {

// One presence flag as found and as it should be. The flag is copied when the row is built, so
// rows must be built while the record is still as constructed.
struct FlagRow {
    const char* field;
    bool isset;
    bool expected;
};

// Takes flags already read out as bools because each record has its own type for __isset, and one
// plain function can then serve them all. The record and field names are joined in the failure
// text, for example "Booster.Slot", since the flags alone would just show true against false.
void expectFlags(const char* record, const std::vector<FlagRow>& rows) {
    for (const FlagRow& r : rows) {
        EXPECT_EQ(r.isset, r.expected) << record << "." << r.field;
    }
}

}  // namespace

// A value does not tell whether a field has a default. HotFixTime and GlobalMessageIndex both
// start at 0, yet the flag is unset for the first and set for the second, because just the second
// has its 0 declared as a default.
TEST(Defaults, SettingsRecords) {
    ks::config c;
    EXPECT_TRUE(c.MusicOn);
    EXPECT_TRUE(c.SoundOn);
    EXPECT_EQ(c.CurrentUpdatePackId, -1);
    EXPECT_EQ(c.HotFixTime, 0);
    // Containers without a default start empty and with their flag unset.
    EXPECT_TRUE(c.GameSpeed.empty());
    EXPECT_EQ(c.GlobalMessageIndex, 0);
    // Where the flag is true here, it is true before a single byte is read. It therefore cannot
    // tell later whether the input carried the field; that works for the fields expected false.
    expectFlags("config", {{"MusicOn", c.__isset.MusicOn, true},
                           {"SoundOn", c.__isset.SoundOn, true},
                           {"CurrentUpdatePackId", c.__isset.CurrentUpdatePackId, true},
                           {"GameSpeed", c.__isset.GameSpeed, false},
                           {"ModeLockerEffect", c.__isset.ModeLockerEffect, false},
                           {"HotFixTime", c.__isset.HotFixTime, false},
                           {"GlobalMessageIndex", c.__isset.GlobalMessageIndex, true},
                           {"UnionMessageIndex", c.__isset.UnionMessageIndex, true},
                           {"FriendMessageIndex", c.__isset.FriendMessageIndex, true}});

    // Language is the one field here checked for both a set value and a set flag. GType and
    // Use3rdAccount start at zero and false simply because they are initialised, so their flags
    // stay unset.
    ks::PackageSpecial p;
    EXPECT_EQ(p.Language, "CN");
    EXPECT_EQ(p.GType, 0);
    EXPECT_FALSE(p.Use3rdAccount);
    expectFlags("PackageSpecial", {{"AppKey", p.__isset.AppKey, false},
                                   {"GType", p.__isset.GType, false},
                                   {"ChannelName", p.__isset.ChannelName, false},
                                   {"Use3rdAccount", p.__isset.Use3rdAccount, false},
                                   {"UseLogout", p.__isset.UseLogout, false},
                                   {"ExtParam5", p.__isset.ExtParam5, false},
                                   {"Language", p.__isset.Language, true},
                                   {"GType3rd", p.__isset.GType3rd, false},
                                   {"PluginAppCpaName", p.__isset.PluginAppCpaName, true},
                                   {"AppCpaKey", p.__isset.AppCpaKey, true}});

    // None of the listed fields has a default, so a flag seen as true after decoding means that
    // the field was in the bytes.
    ks::structClientInfo ci;
    expectFlags("structClientInfo", {{"Token", ci.__isset.Token, false},
                                     {"UserId", ci.__isset.UserId, false},
                                     {"UDID", ci.__isset.UDID, false},
                                     {"AccountId", ci.__isset.AccountId, false}});
    // ClientInfo is a record and Messages a container; both exist as members from the start, but
    // their flags stay unset until they are read.
    ks::ChatRequest chat;
    expectFlags("ChatRequest", {{"ReqType", chat.__isset.ReqType, false},
                                {"ClientInfo", chat.__isset.ClientInfo, false},
                                {"Messages", chat.__isset.Messages, false},
                                {"MessageId", chat.__isset.MessageId, false}});
}

// Besides flags, this covers records inside records: the inner record applies its own defaults,
// whatever the outer record's flag for it says.
TEST(Defaults, LoginAndAccountMessages) {
    // UserId starts at -1 and not 0, so 0 remains distinguishable from an id that was not
    // supplied.
    kt::getAccountUserList::LoginInfo l;
    EXPECT_EQ(l.UserId, -1);
    expectFlags("LoginInfo", {{"UserId", l.__isset.UserId, true},
                              {"ServerId", l.__isset.ServerId, false},
                              {"GameToken", l.__isset.GameToken, false},
                              {"GType", l.__isset.GType, false}});
    // A default of false still counts as a default: HasEmailVerified has the value that plain
    // initialisation would give, yet its flag is set.
    kt::getAccountUserList::AccountRecord a;
    EXPECT_FALSE(a.HasEmailVerified);
    expectFlags("AccountRecord", {{"GUID", a.__isset.GUID, false},
                                  {"Users", a.__isset.Users, false},
                                  {"HasEmailVerified", a.__isset.HasEmailVerified, true},
                                  {"NickName", a.__isset.NickName, false}});
    // The inner UserId is -1 with its own flag set, while the outer flag for ActiveLoginInfo is
    // unset. To learn whether login data arrived, look at the outer flag, not the inner one.
    kt::getAccountUserList::AccountSystem s;
    EXPECT_EQ(s.ActiveLoginInfo.UserId, -1);
    EXPECT_TRUE(s.ActiveLoginInfo.__isset.UserId);
    expectFlags("AccountSystem", {{"Accounts", s.__isset.Accounts, false},
                                  {"ActiveLoginInfo", s.__isset.ActiveLoginInfo, false},
                                  {"DefaultAccountToken", s.__isset.DefaultAccountToken, false}});

    // ForceUpdate and ChangeList are flagged from the start, so unlike PackId they give no sign of
    // whether the input held them.
    kt::getUpdatePacks::structPackInfo pack;
    expectFlags("structPackInfo", {{"PackId", pack.__isset.PackId, false},
                                   {"ForceUpdate", pack.__isset.ForceUpdate, true},
                                   {"ChangeList", pack.__isset.ChangeList, true}});
    // HotFix and LastHotFixTime have similar names but behave differently: the first is flagged at
    // construction, the second when it is read.
    kt::getUpdatePacks::Request req;
    expectFlags("getUpdatePacks::Request", {{"Platform", req.__isset.Platform, false},
                                            {"UserId", req.__isset.UserId, false},
                                            {"HotFix", req.__isset.HotFix, true},
                                            {"LastHotFixTime", req.__isset.LastHotFixTime, false}});
    // Packs has no default, so its flag can separate a reply with an empty list from one without
    // the list. IsVersionUpdate offers no such distinction.
    kt::getUpdatePacks::Response resp;
    expectFlags("getUpdatePacks::Response",
                {{"Result", resp.__isset.Result, false},
                 {"Packs", resp.__isset.Packs, false},
                 {"IsVersionUpdate", resp.__isset.IsVersionUpdate, true}});
    // Two replies share one table, so the field labels start with "login" or "check" to show in a
    // failure which reply is meant.
    kt::vrxAccountLogin::Response login;
    kt::checkMailVerify::Response check;
    expectFlags("account replies", {{"login Token", login.__isset.Token, false},
                                    {"login EmailVerified", login.__isset.EmailVerified, true},
                                    {"check Email", check.__isset.Email, false},
                                    {"check EmailVerified", check.__isset.EmailVerified, true}});
}

// Checks the same rule on records with mixed fields. Some rows test the flag without the value, so
// a changed default value would pass unnoticed there while a default added or removed would not.
TEST(Defaults, FeatureRecords) {
    ks::Championship c;
    EXPECT_EQ(c.lastChampionProfile, "10000");
    // An enum field can have a default too; its flag is expected true in the table below.
    EXPECT_EQ(c.ChampionshipType, ks::Chshp_Type::CHSHPTYPE_NORMAL);
    // Neighbouring fields do not follow one pattern: lastChampionId is unset while the name,
    // profile and VIP fields beside it are set. Each flag has to be looked up, not inferred from
    // related fields.
    expectFlags("Championship", {{"Id", c.__isset.Id, false},
                                 {"Name", c.__isset.Name, true},
                                 {"Season", c.__isset.Season, false},
                                 {"CurrentState", c.__isset.CurrentState, false},
                                 {"SignUpBrief", c.__isset.SignUpBrief, true},
                                 {"Reward1", c.__isset.Reward1, true},
                                 {"Reward2", c.__isset.Reward2, true},
                                 {"Reward3", c.__isset.Reward3, true},
                                 {"RuleBrief", c.__isset.RuleBrief, true},
                                 {"lastChampionId", c.__isset.lastChampionId, false},
                                 {"lastChampionName", c.__isset.lastChampionName, true},
                                 {"lastChampionProfile", c.__isset.lastChampionProfile, true},
                                 {"lastChampionVIP", c.__isset.lastChampionVIP, true},
                                 {"myChampionTeamId", c.__isset.myChampionTeamId, false},
                                 {"ChampionshipType", c.__isset.ChampionshipType, true},
                                 {"Icon", c.__isset.Icon, false},
                                 {"TitleImg", c.__isset.TitleImg, false}});

    // The decode tests rely on this state: they expect Id to be -1 with its flag set even when the
    // bytes have no Id.
    ks::Booster b;
    EXPECT_EQ(b.Id, -1);
    expectFlags("Booster", {{"Slot", b.__isset.Slot, false},
                            {"Id", b.__isset.Id, true},
                            {"Name", b.__isset.Name, false}});

    // Avatar comes from the ferv namespace, unlike the other records in this test, but follows the
    // same flag rule.
    ferv::Avatar av;
    expectFlags("Avatar", {{"Id", av.__isset.Id, false},
                           {"AType", av.__isset.AType, false},
                           {"Owned", av.__isset.Owned, true}});

    ks::ClubBase club;
    expectFlags("ClubBase", {{"EnergyNeed", club.__isset.EnergyNeed, false},
                             {"IsSoftMoneyCard", club.__isset.IsSoftMoneyCard, true},
                             {"Dialogs", club.__isset.Dialogs, false}});
    // Neither field has a default, so both flags are usable as signs of presence.
    ks::ChapterInfo chapter;
    expectFlags("ChapterInfo",
                {{"Id", chapter.__isset.Id, false}, {"ClubList", chapter.__isset.ClubList, false}});

    // CostDirect starts at -1, so a cost of 0 in the bytes remains distinct from one that was left
    // out. The flag cannot show that difference, as it is set in both cases.
    ks::structGachaItem g;
    EXPECT_EQ(g.CostDirect, -1);
    expectFlags("structGachaItem", {{"GachaId", g.__isset.GachaId, false},
                                    {"CostSoft", g.__isset.CostSoft, true},
                                    {"CostHard", g.__isset.CostHard, true},
                                    {"CostDirect", g.__isset.CostDirect, true},
                                    {"MinRank", g.__isset.MinRank, false},
                                    {"Brief", g.__isset.Brief, false}});
    // Exact comparison of doubles works here because the value is an initial 0.0 and not the
    // result of arithmetic.
    ks::PosExtraWeights w;
    EXPECT_EQ(w.AttackWeight, 0.0);
    EXPECT_FALSE(w.__isset.KeepWeight);

    kt::queryInvitationStatus::UserIdentity u;
    EXPECT_EQ(u.Id, -1);
    EXPECT_EQ(u.AvatarId, -1);
    expectFlags("UserIdentity", {{"Id", u.__isset.Id, true},
                                 {"Name", u.__isset.Name, false},
                                 {"AvatarId", u.__isset.AvatarId, true}});
    // The inviter's id is already -1 although no inviter was read, so its presence has to be
    // judged by the flag or by that -1.
    kt::queryInvitationStatus::Response r;
    EXPECT_EQ(r.Inviter.Id, -1);
    EXPECT_FALSE(r.__isset.Inviter);
}

// Enum fields travel as their i32 number and not by name. Renumbering an enumerator would change
// the meaning of records already written and of messages from peers that use the old numbers, so
// these values are pinned.
TEST(Defaults, EnumeratorValues) {
    EXPECT_EQ(kt::getUpdatePacks::PlatformType::PT_HOTFIXPACKAGE, 255);
    // Not consecutive: GT_PARTNER19 is 22 while GT_PARTNER20 is 100. Code must not compute one
    // partner's number from another's.
    EXPECT_EQ(kickvale::Account::GuidType::GT_PARTNER20, 100);
    EXPECT_EQ(kickvale::Account::GuidType::GT_PARTNER19, 22);
    EXPECT_EQ(ks::Chshp_State::CHSHPS_INVALID, 14);
    EXPECT_EQ(ks::LockerType::LT_TRAINING_ROOM, 32);
    EXPECT_EQ(ferv::AvatarType::LENGEND, 3);
    EXPECT_EQ(ks::REQ_TYPE::REQ_ERROR, 4);
    EXPECT_EQ(ks::MSG_TYPE::MT_FRIEND, 2);
}
