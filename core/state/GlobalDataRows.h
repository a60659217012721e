// The fields of the client state, one row each, in the order of its accessor
// slots. GlobalData declares every accessor pair and every member from this
// one list, so its virtual table follows the rows: for each row its getter,
// then its setter; row 46 has a getter only. Rows 43, 66, 71, 72 and 82 are
// read by no screen and keep their place all the same.
//
// Row kinds, each a macro the includer defines:
//   RECORD(Type, Name)          reference getter, setter copying the value
//   RULED(Type, Name)           the same, with a setter that applies a rule
//   TEXT(Name)                  string getter and setter, by value
//   VALUE(Type, Name, initial)  value getter and setter, and the initial value
//   LINK(Type, Name)            getter only, worked out on each call
//
// Types holding a comma are named by GlobalData's aliases.
#pragma once

// clang-format off
#define FERV_GLOBAL_DATA_ROWS(RECORD, RULED, TEXT, VALUE, LINK)                              \
    /*   1 */ RULED(kickvale::structs::Userbase, Userbase)                                   \
    /*   2 */ RECORD(kickvale::structs::Userbase, OldUserbase)                               \
    /*   3 */ RECORD(kickvale::structs::structGlobalVals, GlobalVals)                        \
    /*   4 */ RECORD(kickvale::structs::Userteam, UserTeam)                                  \
    /*   5 */ RECORD(kickvale::structs::ClubBase, ClubBase)                                  \
    /*   6 */ RECORD(GoodsMap, Bag)                                                          \
    /*   7 */ RECORD(PlayerStateMap, PlayerStates)                                           \
    /*   8 */ RECORD(ferv::ChampionFormation, ChampionFormation)                             \
    /*   9 */ RECORD(kickvale::structs::FormationSystem, FormationSystem)                    \
    /*  10 */ RECORD(kickvale::structs::CommandSeqSystem, CommandSeqSystem)                  \
    /*  11 */ RECORD(NameMap, FormatioId2NameMap)                                            \
    /*  12 */ RECORD(kickvale::structs::TacticsSystem, TacticsSystem)                        \
    /*  13 */ RECORD(ferv::AvatarSystem, AvatarSystem)                                       \
    /*  14 */ RECORD(kickvale::structs::PackageSpecial, PackageSpecial)                      \
    /*  15 */ RECORD(ferv::SymbolSystem, SymbolSystem)                                       \
    /*  16 */ RECORD(kickvale::structs::SkillSystem, SkillSystem)                            \
    /*  17 */ RECORD(std::vector<kickvale::structs::ChapterInfo>, ChaptersNormal)            \
    /*  18 */ RECORD(std::vector<kickvale::structs::ChapterInfo>, ChaptersHard)              \
    /*  19 */ RECORD(std::vector<kickvale::structs::ChapterInfo>, ChaptersActivity)          \
    /*  20 */ RECORD(ChapterTimeMap, ChaptersTimes)                                          \
    /*  21 */ RECORD(GiftMap, Gifts)                                                         \
    /*  22 */ RECORD(GiftRewardMap, GiftRewards)                                             \
    /*  23 */ RECORD(std::vector<kickvale::transport::queryPaymentPlanStatus::PaymentPlanStatus>, \
                     MonthCardList)                                                          \
    /*  24 */ RECORD(std::vector<kickvale::structs::structUserBriefBase>, Friends)           \
    /*  25 */ RECORD(GamblingMatchMap, GambingMatchList)                                     \
    /*  26 */ RECORD(GamblingInfoMap, GambingMatchInfo)                                      \
    /*  27 */ VALUE(std::shared_ptr<ferv::AClub>, CurrentClub0, nullptr)                     \
    /*  28 */ VALUE(std::shared_ptr<ferv::AClub>, CurrentClub1, nullptr)                     \
    /*  29 */ RECORD(kickvale::structs::GameResult, GameResult)                              \
    /*  30 */ RECORD(kickvale::structs::UserActionResult, UserActionResult)                  \
    /*  31 */ RECORD(kickvale::transport::getUserVals::structUserVals, UserValues)           \
    /*  32 */ RECORD(kickvale::transport::getCampInfos::Response, CampInfo)                  \
    /*  33 */ RECORD(kickvale::transport::getCampLeaderBoard::Response, CampLeadboard)       \
    /*  34 */ RECORD(kickvale::transport::userCamp::Response, MyCamp)                        \
    /*  35 */ VALUE(float, CampRewardCount, 0.0f)                                            \
    /*  36 */ VALUE(float, GkHpClub0, 0.0f)                                                  \
    /*  37 */ VALUE(float, GkHpClub1, 0.0f)                                                  \
    /*  38 */ VALUE(float, ScoreClub0, 0.0f)                                                 \
    /*  39 */ VALUE(float, ScoreClub1, 0.0f)                                                 \
    /*  40 */ VALUE(bool, ReplayMode, false)                                                 \
    /*  41 */ VALUE(bool, ReplayGuild, false)                                                \
    /*  42 */ RECORD(std::vector<kickvale::transport::getUpdatePacks::structPackInfo>, UpdatePacks) \
    /*  43 */ RECORD(GameResultMap, StageResults)                                            \
    /*  44 */ RECORD(std::vector<kickvale::transport::getPvPMatchLog::structPvPMatchLog>, PvPLog) \
    /*  45 */ RULED(kickvale::structs::structGuildDetail, MyGuild)                           \
    /*  46 */ LINK(kickvale::structs::structGuildMember*, GuildMemberSelf)                   \
    /*  47 */ VALUE(bool, IsInGuild, false)                                                  \
    /*  48 */ VALUE(int32_t, CurGuildId, 0)                                                  \
    /*  49 */ RECORD(kickvale::structs::structUserBriefBase, CurUserBrief)                   \
    /*  50 */ VALUE(bool, ShouldShowAnim, true)                                              \
    /*  51 */ VALUE(bool, IsVersionUpdate, false)                                            \
    /*  52 */ VALUE(int32_t, TimeScale, 0)                                                   \
    /*  53 */ VALUE(float, EventCostHp0, 0.0f)                                               \
    /*  54 */ VALUE(float, EventCostHp1, 0.0f)                                               \
    /*  55 */ VALUE(int32_t, CurStageStars, 0)                                               \
    /*  56 */ VALUE(kickvale::structs::MatchMode::type, CurGameMode,                         \
                    kickvale::structs::MatchMode::MODE_NORMAL)                               \
    /*  57 */ VALUE(bool, IsGotoStageDirectly, false)                                        \
    /*  58 */ VALUE(int32_t, DirectStageId, -1)                                              \
    /*  59 */ VALUE(bool, ReplayOldStage, false)                                             \
    /*  60 */ VALUE(int32_t, CurChapter, 0)                                                  \
    /*  61 */ VALUE(int32_t, CurStage, 0)                                                    \
    /*  62 */ VALUE(bool, NewChapterUnlocked, false)                                         \
    /*  63 */ RECORD(std::vector<kickvale::structs::Goods>, MatchGoods)                      \
    /*  64 */ RECORD(WinLoseMap, WinLoseInfo)                                                \
    /*  65 */ RECORD(kickvale::structs::Player, CurPlayer)                                   \
    /*  66 */ RECORD(kickvale::structs::Player, PreViewPlayer)                               \
    /*  67 */ RECORD(kickvale::structs::Player, NewPlayer)                                   \
    /*  68 */ RECORD(kickvale::structs::Goods, CurGoods)                                     \
    /*  69 */ VALUE(int32_t, CurFormationType, 0)                                            \
    /*  70 */ TEXT(UpdateUrl)                                                                \
    /*  71 */ VALUE(int32_t, ChampionTemId, 0)                                               \
    /*  72 */ VALUE(bool, HasChampionFormation, false)                                       \
    /*  73 */ RECORD(AnnouncementMap, Announcements)                                         \
    /*  74 */ VALUE(bool, HasNewAnnouncement, false)                                         \
    /*  75 */ RECORD(kickvale::transport::getNoticeCount::structNoticeCount, NoticeCount)    \
    /*  76 */ RECORD(NameMap, Id2Profile)                                                    \
    /*  77 */ RECORD(NameMap, Id2Emblem)                                                     \
    /*  78 */ RECORD(ServerListMap, Id2ServerList)                                           \
    /*  79 */ VALUE(int32_t, CrtSelectServer, -1)                                            \
    /*  80 */ VALUE(int32_t, DefaultServer, -1)                                              \
    /*  81 */ VALUE(int32_t, SelectProfile, 10000)                                           \
    /*  82 */ TEXT(DefaultAccountToken)                                                      \
    /*  83 */ RECORD(kickvale::transport::getAccountUserList::AccountSystem, AccountSystem)  \
    /*  84 */ RECORD(kickvale::structs::config, Config)                                      \
    /*  85 */ VALUE(int32_t, SurpassCount, 0)                                                \
    /*  86 */ VALUE(bool, AppCleanStart, true)                                               \
    /*  87 */ VALUE(int32_t, BreakThroughPlayerId, 0)                                        \
    /*  88 */ VALUE(int32_t, CurGamblingDay, 0)                                              \
    /*  89 */ VALUE(int32_t, CurGamblingMatch, 0)                                            \
    /*  90 */ VALUE(int32_t, CurGamblingBet, 0)                                              \
    /*  91 */ RECORD(PlayerMap, PlayersDic)                                                  \
    /*  92 */ RECORD(GoodsMap, GoodsDic)                                                     \
    /*  93 */ TEXT(LoginServer)                                                              \
    /*  94 */ TEXT(VrxAccountServer)                                                         \
    /*  95 */ TEXT(LoginServerIp)                                                            \
    /*  96 */ RECORD(kickvale::structs::structSheet, Sheet)                                  \
    /*  97 */ RECORD(std::vector<kickvale::structs::ABroadcasting>, Broadcastings)           \
    /*  98 */ VALUE(int32_t, DeltaSoftMoney, 0)                                              \
    /*  99 */ VALUE(int32_t, GotCampScore, 0)                                                \
    /* 100 */ RECORD(std::vector<kickvale::transport::userQuest::structQuest>, Tasks)        \
    /* 101 */ RECORD(std::vector<kickvale::gamblingBundle::GamblingBundle>, GambingBoundles) \
    /* 102 */ VALUE(double, GamblingMoneyRateSoft, 0.0)                                      \
    /* 103 */ VALUE(double, GamblingMoneyRateHard, 0.0)                                      \
    /* 104 */ TEXT(ServerUDID)
// clang-format on
