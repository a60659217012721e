// The generated enumerations keep the values of the IDL, and every IDL file
// has its empty constants class.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "GameResult_constants.h"
#include "GameResult_types.h"
#include "Player_types.h"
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
#include "tacticsSystem_types.h"
#include "trainRoomItem_types.h"
#include "userBriefInfo_types.h"
#include "userbase_types.h"
#include "userteam_types.h"
#include "vipItem_types.h"
#include "winningQuestion_types.h"

namespace ks = kickvale::structs;

// Each row sets an enumerator beside a literal number, so renumbering a checked entry in the IDL
// fails here. The number is what counts between two programs: an enum travels as a plain i32,
// without its name, so a changed value would be read by the other side as a different entry.
TEST(Enumerations, KeepTheirValues) {
    // Keeping actual as int32_t lets enumerators of unrelated enum types share one array; they are
    // unscoped, so they convert without a cast.
    struct EnumCase {
        const char* name;
        int32_t actual;
        int32_t expected;
    };
    // Values need not be consecutive: the MatchMode rows go 0, 1, 2, then 10 to 12, then 15, so a
    // place in the list does not give the number. A new enumerator is not checked until a row is
    // added for it.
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
    // EXPECT lets the loop go on after a mismatch, and the name is streamed in because two bare
    // integers would not tell which row failed.
    for (const EnumCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // A match mode without an enumerator, such as 7, is a defined value and
    // travels as the i32 it is.
    static_assert(std::is_same_v<std::underlying_type_t<ks::MatchMode::type>, int32_t>);
    // 7 lies between MODE_EVENT, 2, and MODE_PVP, 10, and the last check of this test confirms
    // that no enumerator claims it.
    const auto mode = static_cast<ks::MatchMode::type>(7);
    EXPECT_EQ(static_cast<int32_t>(mode), 7);
    // The name tables list the declared enumerators in declaration order.
    EXPECT_EQ(std::string(ferv::_SymbolType_VALUES_TO_NAMES.at(3)), "LENGEND");
    // at() throws when the key is missing, so a lost name fails the test. Wrapping the entry in
    // std::string compares characters, not addresses.
    EXPECT_EQ(std::string(ks::_MatchMode_VALUES_TO_NAMES.at(15)), "MODE_CAMP");
    // count() asks without throwing, as at(7) would. Code that looks up the name of a received
    // mode has to allow for no entry.
    EXPECT_EQ(ks::_MatchMode_VALUES_TO_NAMES.count(7), 0u);
}

// Binding the references is itself the check: the test builds only if each class and its global
// object are declared under exactly these names and namespaces.
TEST(ConstantsClasses, EveryFileHasItsEmptyConstantsClass) {
    // The classes live in each file's own namespace and hold nothing.
    const kickvale::structs::globalValsConstants& globalVals =
        kickvale::structs::g_globalVals_constants;
    const kickvale::structs::GameResultConstants& gameResult =
        kickvale::structs::g_GameResult_constants;
    const kickvale::structs::matchModeConstants& matchMode =
        kickvale::structs::g_matchMode_constants;
    const ferv::SymbolSystemConstants& symbols = ferv::g_SymbolSystem_constants;
    // This file's namespace is its own, one level below kickvale, and not the shared structs
    // namespace.
    const kickvale::campInfo::campInfoConstants& campInfo =
        kickvale::campInfo::g_campInfo_constants;
    const kickvale::campUserInfo::campUserInfoConstants& campUser =
        kickvale::campUserInfo::g_campUserInfo_constants;
    const kickvale::gamblingBundle::gamblingBundleConstants& bundle =
        kickvale::gamblingBundle::g_gamblingBundle_constants;
    // is_empty_v turns false as soon as the class gains a non-static data member or a virtual
    // function, so a constant added to this IDL file as a member would show up here.
    EXPECT_TRUE(std::is_empty_v<kickvale::structs::globalValsConstants>);
    EXPECT_TRUE(std::is_empty_v<kickvale::gamblingBundle::gamblingBundleConstants>);
    (void)globalVals, (void)gameResult, (void)matchMode, (void)symbols, (void)campInfo,
        (void)campUser, (void)bundle;
}
