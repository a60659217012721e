// The one shared client state: the server's records as the replies left
// them, the static data and package settings, the saved settings and account
// list, and the small values screens hand to each other. Main thread only.
//
// Accessors follow the rows of GlobalDataRows.h. Setters only store, except
// setUserbase (it refuses another user's base and moves the server clock) and
// setMyGuild; saving, red points and refreshes are the callers' work.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AvatarSystem_types.h"
#include "Chapter_types.h"
#include "GameResult_types.h"
#include "Player_types.h"
#include "SymbolSystem_types.h"
#include "animationFlowSystem_types.h"
#include "announcement_types.h"
#include "broadcasting_types.h"
#include "calcMatch_types.h"
#include "clubBase_types.h"
#include "config_types.h"
#include "core/state/ChampionFormation.h"
#include "core/state/GlobalDataRows.h"
#include "core/state/PictureNames.h"
#include "core/state/PlayerAbilityTypes.h"
#include "formationSystem_types.h"
#include "gamblingBundle_types.h"
#include "gambling_types.h"
#include "getAccountUserList_types.h"
#include "getCampInfos_types.h"
#include "getCampLeaderBoard_types.h"
#include "getChapterTimeRules_types.h"
#include "getNoticeCount_types.h"
#include "getPvPMatchLog_types.h"
#include "getServerList_types.h"
#include "getTasks_types.h"
#include "getUpdatePacks_types.h"
#include "getUserVals_types.h"
#include "globalVals_types.h"
#include "goods_types.h"
#include "guild_types.h"
#include "matchMode_types.h"
#include "packageSpecial_types.h"
#include "queryPaymentPlanStatus_types.h"
#include "rewardBrief_types.h"
#include "reward_types.h"
#include "skillSystem_types.h"
#include "tacticsSystem_types.h"
#include "userBriefInfo_types.h"
#include "userCamp_types.h"
#include "userQuest_types.h"
#include "userbase_types.h"
#include "userteam_types.h"
#include "winningQuestion_types.h"

namespace QuorvelLib {
class NodeContainer;
class ZelkItemData;
class ZelkLabel;
}  // namespace QuorvelLib

namespace ferv {

class AClub;
class APlayer;
class MiniGameDelegate;

class GlobalData {
public:
    using GoodsMap = std::map<int32_t, kickvale::structs::Goods>;
    using PlayerStateMap = std::map<int32_t, int8_t>;
    using NameMap = std::map<int32_t, std::string>;
    using ChapterTimeMap =
        std::map<int32_t, kickvale::transport::getChapterTimeRules::ChapterTimeRule>;
    using GiftMap = std::map<int32_t, kickvale::transport::getTasks::structRewardInfo>;
    using GiftRewardMap = std::map<int32_t, std::vector<kickvale::structs::structRewardBrief>>;
    using GamblingMatchMap = std::map<int8_t, std::vector<kickvale::structs::GamblingMatch>>;
    using GamblingInfoMap = std::map<int32_t, kickvale::structs::UserGamblingMatchInfo>;
    using GameResultMap = std::map<int32_t, kickvale::structs::GameResult>;
    using WinLoseMap = std::map<kickvale::transport::calcMatch::MeOp::type,
                                std::map<kickvale::transport::calcMatch::FansMoney::type, int32_t>>;
    using AnnouncementMap = std::map<int32_t, kickvale::structs::Announcement>;
    using ServerListMap = std::map<int16_t, kickvale::transport::getServerList::ServerInfo>;
    using PlayerMap = std::map<int32_t, kickvale::structs::Player>;

    // The instance of the program, made on first use and never freed. Tests
    // may build instances of their own.
    static GlobalData* sharedGlobalData();

    GlobalData();
    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

#define FERV_GD_DECLARE_RECORD(Type, Name)        \
    virtual Type& get##Name() { return Name##_; } \
    virtual void set##Name(const Type& value) { Name##_ = value; }
#define FERV_GD_DECLARE_RULED(Type, Name)         \
    virtual Type& get##Name() { return Name##_; } \
    virtual void set##Name(const Type& value);
#define FERV_GD_DECLARE_TEXT(Name)                            \
    virtual std::string get##Name() const { return Name##_; } \
    virtual void set##Name(std::string value) { Name##_ = std::move(value); }
#define FERV_GD_DECLARE_VALUE(Type, Name, initial)     \
    virtual Type get##Name() const { return Name##_; } \
    virtual void set##Name(Type value) { Name##_ = value; }
#define FERV_GD_DECLARE_LINK(Type, Name) virtual Type get##Name();

    FERV_GLOBAL_DATA_ROWS(FERV_GD_DECLARE_RECORD, FERV_GD_DECLARE_RULED, FERV_GD_DECLARE_TEXT,
                          FERV_GD_DECLARE_VALUE, FERV_GD_DECLARE_LINK)

#undef FERV_GD_DECLARE_RECORD
#undef FERV_GD_DECLARE_RULED
#undef FERV_GD_DECLARE_TEXT
#undef FERV_GD_DECLARE_VALUE
#undef FERV_GD_DECLARE_LINK

    virtual ~GlobalData();

    // Server clock: the server time of the last user base that carried one,
    // moved on by the monotonic clock since it was stored, so a change of the
    // device clock does not shift it. The device clock until then.
    int getCurServerTime() const;

    // The general fragments are the user base's Joker count.
    int getGeneralFragNum() const { return Userbase_.Joker; }
    void setGeneralFragNum(int count) { Userbase_.__set_Joker(count); }

    std::string getVersion() const { return "1.0.6"; }

    // The configuration and data files (GlobalDataFiles.cpp). Paths starting
    // with "res/" go through the resource search paths; the save files live
    // in the library folder's "save/".
    void loadServerConfig();
    void loadSPData(const char* path);
    void loadFormationSystem(const char* path);
    void loadTacticsSystem(const char* path);
    void loadSkillSystem(const char* path);
    void loadAvatarSystem(const char* path);
    void loadAnimCommands(const char* path);
    void loadConfig();
    void saveConfig();
    void loadAccountSystem();

    // ---- Account list, login state and picture sources ----------------------
    // (GlobalDataAccounts.cpp and GlobalDataPictures.cpp.) The account list is
    // row AccountSystem; the key of an account is its GUID. Tokens never go
    // to the log.
    using AccountRecord = kickvale::transport::getAccountUserList::AccountRecord;
    using LoginInfo = kickvale::transport::getAccountUserList::LoginInfo;
    using LoginInfoMap = std::map<int32_t, LoginInfo>;
    static constexpr const char* kAccountSystemFile = "accountsystem";

    // Stores the account under its GUID, keeping the users already stored
    // there (account gets them), puts user into it and saves.
    void addAccountUser(AccountRecord& account, LoginInfo& user);
    // Replaces the users of the account under key with the login server's
    // list. A fresh entry without a picture takes the stored entry's picture
    // and name (in the caller's map); the active user's server status is
    // taken. Not saved.
    void refreshAccountUserList(std::string key, LoginInfoMap& users);
    // Drops accounts without a key, token or GUID, writes the active login
    // back into the first account holding its user, and writes the file.
    void saveAccountSystem();
    // The first account, in key order, holding the user; null for none.
    LoginInfo* getLoginInfoByUserId(int userId);
    // The account of the active login; null when it is not listed.
    AccountRecord* getCurrentAccount();
    std::string getAccountId() const { return AccountSystem_.ActiveLoginInfo.AccountId; }
    int getServerId() const { return AccountSystem_.ActiveLoginInfo.ServerId; }
    // Of the active account; "" or false when it is not listed.
    std::string getEmail();
    bool getEmailVerified();
    std::string getAccountNickName();
    bool hasBindProfile() const { return !AccountSystem_.ActiveLoginInfo.AccountId.empty(); }
    // Makes user the active login. On a listed server: points the endpoint
    // table at it, saves and opens the login flow, alone on the stack with
    // popAll, else in place of the running screen through a fade. On a server
    // missing from the list: the account entry screen instead, nothing saved.
    void login(LoginInfo& user, bool popAll);
    // Nobody is logged in any more; saved, and the overlay is told.
    void logout();
    // "" for a server that is not listed.
    std::string getServerNameById(int id);
    std::string getServerName();

    // Picture names come from the server; one that is not a plain file name
    // gets no source. ".png" is added to an avatar name that lacks it.
    std::string getProfileUrl(const char* f);
    std::string getProfileLocalUrl(const char* f);
    // "" for an id the avatar catalogue of the global values lacks.
    std::string getAvatarNameById(int id);
    // Fill the web image "avatar" or "emblem" of the container, named
    // "<prefix>:avatar" with a prefix; nothing without such a control.
    void setAvatar(const char* f, QuorvelLib::NodeContainer* container, const char* prefix);
    void setEmblem(const char* e, QuorvelLib::NodeContainer* container, const char* prefix);
    // The same sources as row keys "avatar.Url" and so on, "<prefix>:" first
    // with a prefix.
    void setAvatarData(const char* f, QuorvelLib::ZelkItemData* row, const char* prefix);
    void setEmblemData(const char* e, QuorvelLib::ZelkItemData* row, const char* prefix);
    // Gives this thread's picture sources, and the container's "avatar" and
    // "emblem" web images (named as setAvatar names them), room for their
    // paths ahead of the first picture set: nothing is looked up or shown.
    void preparePictureRoom(QuorvelLib::NodeContainer* container, const char* prefix);
    // ---- End of account list, login state and picture sources ---------------

    // The match record exactly as the match-starting reply delivered it.
    static kickvale::structs::GameResult s_initResult;

    // ---- Rules over the client state -----------------------------------
    // Server data that would be a divisor or an index gets a defined
    // fallback, logged once per kind for each store.

    // Energy, gifts and form recovery (GlobalDataTime.cpp).
    // Seconds until the next energy point; zero or negative once it is due.
    int getEnergyRemainingTime();
    // True once per due energy point, which it also adds locally together
    // with the next countdown; never while Energy is at EnergyMax.
    bool getIsUserBaseNeedUpdate();
    bool haveDailySignGift();
    bool isMonthCardCanSign();
    int getCanRecevieGiftNum();
    // Lets the form of the squad's player under key recover and returns the
    // stimulant cost of restoring it; 0 for an unknown key.
    int updatePlayerState(int key);
    // Form values from a match reply; keys not in the squad are skipped.
    void updateTeamPlayerState(
        std::map<int, kickvale::transport::calcMatch::PlayerFormInfo>& infos);

    // Player and team numbers (GlobalDataPlayers.cpp).
    double getPlayerAbility(kickvale::structs::Player& player, PlayerAbilityTypes type);
    double getPlayerMaxPower(kickvale::structs::Player& player);
    int getPlayerFlair(kickvale::structs::Player& player);
    bool isPlayerFitPos(kickvale::structs::Player& player, short code);
    int getPlayerSortValue(kickvale::structs::Player& player);
    std::string getPlayerCardBgAnim(kickvale::structs::Player& player);
    int getTeamStrength(kickvale::structs::Userteam& team,
                        kickvale::structs::TeamFormation& formation);
    int getDeltaExp(int level1, int exp1, int level2, int exp2);
    int getReputationByRank(int rank);
    std::string getCostString(int soft, int hard, bool shortForm);
    // True when the user has both amounts; otherwise shows why in a message
    // box and answers false.
    bool checkBuy(int soft, int hard);
    void setSkillCOlor(QuorvelLib::ZelkLabel* label, int level);

    // Bag, goods and rewards (GlobalDataBag.cpp).
    void addSoftMoney(int n);
    void addHardMoney(int n);
    void insertGoodsToBag(std::vector<kickvale::structs::Goods>& goods);
    void insertRewardsToUserBase(kickvale::structs::structRewards& rewards);
    kickvale::structs::structRewards combineRewards(
        std::vector<kickvale::structs::structRewards>& rewards);
    kickvale::structs::structRewardBrief convertReward(kickvale::structs::structRewards& rewards);
    void removeGoodsFromBag(std::vector<kickvale::structs::Goods>& goods);
    void removePlayer(int uniqueId);
    void removePlayerFromFormation(int uniqueId,
                                   std::map<int, kickvale::structs::TeamFormation>& formations);
    bool isMyPlayer(int uniqueId);
    int getBagUsedSize();
    int getIncBagSizePrice();
    int getCollectedFragNum();

    // Card and reward row data (GlobalDataCards.cpp). A non-empty prefix
    // puts "prefix:" before each key. Picture names that are not plain file
    // names get no picture keys.
    std::vector<std::shared_ptr<QuorvelLib::ZelkItemData>> getGoodsItemDatas(
        std::vector<kickvale::structs::Goods>& goods);
    void setPlayerCardData(kickvale::structs::Player& card, QuorvelLib::ZelkItemData* row,
                           const char* prefix);
    void setGoodsCardData(kickvale::structs::Goods& goods, QuorvelLib::ZelkItemData* row,
                          const char* prefix);
    void setPieceData(kickvale::structs::Goods& goods, QuorvelLib::ZelkItemData* row,
                      const char* prefix);
    // Items "bonus0", "bonus1", ... go to out when given, else onto row.
    void setRewardList(QuorvelLib::ZelkItemData* row, kickvale::structs::structRewardBrief& brief,
                       std::vector<std::shared_ptr<QuorvelLib::ZelkItemData>>* out);

    // Campaign, friends, guild, betting and quick-time helpers
    // (GlobalDataHelpers.cpp). Stage ids are chapter id x 100 + stage.
    std::vector<kickvale::structs::ChapterInfo>& getChapterList();
    // -1 when the chapter or stage index is outside the list.
    int getCurrentStageId();
    int getNextStageId();
    int getOldNextStageId();
    int getLastChapterId();
    int getLastStageId();
    bool findStageHasGoods(kickvale::structs::Goods& goods);
    std::vector<kickvale::structs::structUserBriefBase> getFriendsOnStage(int stageId);
    std::vector<kickvale::structs::structUserBriefBase> getFriendsOnChapter(
        kickvale::structs::ChapterInfo& chapter);
    std::vector<kickvale::structs::structUserBriefBase> getFriendsOnChampionship(int cupInstanceId);
    int getFriendsForwardMe();
    void setGuildMemberSelf();
    // An index outside the member list changes nothing.
    void addMemberToMyUnionByIndex(int index);
    void removeMemberFromMyUnionByIndex(int index);
    kickvale::structs::GamblingMatch* findGamblingMatchById(int id);
    std::string getFormatioName(int formationId);
    int getQTERemainTime();
    bool isCurrentQTEOn();
    bool computeQTEFinalResult();
    // A round's mini-game score. The mini-game mode is never on, so the
    // score changes nothing.
    void computeRoundScore(int round, double bonus, const kickvale::structs::RoundRecord& record);
    // Pushes one of the three duel mini-games, picked at random, for the
    // player; its ending goes to the delegate.
    void playMiniGame(MiniGameDelegate* delegate, std::shared_ptr<APlayer> player);
    // ---- End of the rules ----------------------------------------------

private:
#define FERV_GD_MEMBER_RECORD(Type, Name) Type Name##_;
#define FERV_GD_MEMBER_TEXT(Name) std::string Name##_;
#define FERV_GD_MEMBER_VALUE(Type, Name, initial) Type Name##_ = initial;
#define FERV_GD_MEMBER_LINK(Type, Name)

    FERV_GLOBAL_DATA_ROWS(FERV_GD_MEMBER_RECORD, FERV_GD_MEMBER_RECORD, FERV_GD_MEMBER_TEXT,
                          FERV_GD_MEMBER_VALUE, FERV_GD_MEMBER_LINK)

#undef FERV_GD_MEMBER_RECORD
#undef FERV_GD_MEMBER_TEXT
#undef FERV_GD_MEMBER_VALUE
#undef FERV_GD_MEMBER_LINK

    // Where the server clock was last set: its value and the monotonic
    // seconds at that moment.
    bool hasServerTime_ = false;
    int32_t serverTimeAtStore_ = 0;
    double monotonicAtStore_ = 0.0;

    // ---- Rules over the client state: private part ---------------------
    // Logs a fault of the server's data the first time this store meets it.
    void logDataFault(const char* kind);
    // Looked up by the text itself: a fault met every frame builds no string.
    std::set<std::string, std::less<>> loggedDataFaults_;
    // The picture sources of a server picture name; empty for a name that is
    // not a plain file name (logged) or is empty.
    PictureSources profileSources(const std::string& bundleFolder, const std::string& name);
    // ---- End of the rules' private part --------------------------------
};

}  // namespace ferv
