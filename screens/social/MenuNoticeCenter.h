// The notice center, drawn over its opener: six tabs (announcements, the
// user's attacks, attacks on the user, cup rewards, betting rewards, mails),
// each with a red point of unseen or unclaimed items. Its content stays
// hidden until the four start calls are answered.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/base/MenuCommon.h"
#include "gambling_types.h"
#include "getChampionshipRewardList_types.h"
#include "getPvPMatchLog_types.h"
#include "mail_types.h"
#include "quorvel/net/HttpResponce.h"

namespace ferv {

// The tab the notice center opens on; only 3 and 4 pick their own tab.
enum NoticeTabs : int32_t {
    kNoticeAnnouncements = 0,
    kNoticeAttacks = 1,
    kNoticeDefends = 2,
    kNoticeCupRewards = 3,
    kNoticeBettingRewards = 4,
    kNoticeMails = 5,
};

class MenuNoticeCenter : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuNoticeCenter)
    static constexpr const char* kLayoutFile = "res/uis/ccbNoticeCenterFlat.ccbi";
    static constexpr const char* kMailRowFile = "res/uis/ctrls/CtrlMail.ccbi";
    static constexpr const char* kDefendRowFile = "res/uis/ctrls/CtrlPVPResultItemFlat.ccbi";
    static constexpr const char* kAttackRowFile = "res/uis/ctrls/CtrlPVPResultItemAttackFlat.ccbi";
    static constexpr const char* kCupRowFile = "res/uis/ctrls/CtrlChampionshipBonusItem.ccbi";
    static constexpr const char* kClaimedCupRowFile =
        "res/uis/ctrls/CtrlChampionshipBonusItemFlat.ccbi";
    static constexpr const char* kBetRowFile = "res/uis/ctrls/CtrlGamblingRewardItem.ccbi";
    static constexpr const char* kReceiveIdKey = "receiveid";
    // With more unclaimed cup rewards than this the claimed ones are not listed.
    static constexpr int kMostUnclaimedWithClaimed = 9;
    static constexpr float kReverseSpace = 40.f;

    static constexpr int kGetPvPMatchLog = 600;
    static constexpr int kGetPvPMatchDetail = 601;
    static constexpr int kCalcMatch = 200;
    static constexpr int kReceiveChampionshipReward = 703;
    static constexpr int kGetNoticeCount = 1200;
    static constexpr int kReadPvPMatchLog = 1201;
    static constexpr int kGetChampionshipRewardList = 1204;
    static constexpr int kReadMail = 1205;
    static constexpr int kGetUserBriefBase = 1603;
    static constexpr int kGetGamblingRewardList = 8002;
    static constexpr int kReceiveGamblingReward = 8004;
    static constexpr int kGetMails = 18000;
    static constexpr int kReceiveMailReward = 19000;

    using PvPLogs = std::vector<kickvale::transport::getPvPMatchLog::structPvPMatchLog>;
    using CupRewards =
        std::vector<kickvale::transport::getChampionshipRewardList::ChampionshipReward>;
    using BetMatches = std::vector<kickvale::structs::GamblingMatch>;
    using BetInfos = std::map<int32_t, kickvale::structs::UserGamblingMatchInfo>;
    using Mails = std::vector<kickvale::structs::AMail>;

    // ---- Own virtual operations, in slot order --------------------------------
    virtual NoticeTabs getEnterTab() const { return enterTab_; }
    virtual void setEnterTab(NoticeTabs tab) { enterTab_ = tab; }
    virtual void onAddPieces(engine::Ref*) {}
    virtual void onReplay(engine::Ref* sender);
    virtual void onChampionshipBonus(engine::Ref* sender);
    virtual void onRevenge(engine::Ref* sender);
    virtual void onAnnouncement(engine::Ref* sender);
    virtual void onChampionshipLog(engine::Ref* sender);
    virtual void onGamlingRewards(engine::Ref* sender);
    virtual void onDetail(engine::Ref* sender, unsigned controlEvents);
    virtual void onMail(engine::Ref* sender);
    virtual void onBonus(engine::Ref* sender);
    virtual void onAttack(engine::Ref* sender);
    virtual void onBeAttack(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void afterAnnouncementAction() override;
    void initAnnouncements() override;

    ~MenuNoticeCenter() override;

    void showAddDiamond(int n);
    void getGamblingRewards();
    void getChampionshipLogs();
    void getPVPLogs();
    void getMails();
    void getNoticeCount();
    void refreshMailList();
    void initGamblingRewardsList();
    void initChampionshipLogs(const CupRewards& list);
    void initPVPLogs(const PvPLogs& logs, bool attacks);
    // The betting tab's own button: builds the tab from the stored list on
    // its first press, whatever the entry tab was.
    void onGamblingLog(engine::Ref* sender);

    // What the start replies left.
    const PvPLogs& getPvPLogsHeld() const { return pvpLogs_; }
    const CupRewards& getCupRewardsHeld() const { return cupRewards_; }
    const BetMatches& getBetMatchesHeld() const { return betMatches_; }
    const BetInfos& getBetInfosHeld() const { return betInfos_; }
    const Mails& getMailsHeld() const { return mails_; }

protected:
    MenuNoticeCenter() = default;

private:
    // The marker beside the tab button that sent the event.
    void moveMarker(engine::Ref* sender);
    // A reply whose result is below 0 goes to the base's dialog; the
    // achievement bit is removed, checked unless told otherwise.
    template <class Response>
    bool readNoticeReply(HttpResponce* record, Response& reply, bool checkAchievement);
    bool handleReply(HttpResponce* record);
    void onMailReward(HttpResponce* record);
    // Attack logs (MenuNoticeCenterLogs.cpp).
    void onUserBrief(HttpResponce* record);
    void onMatchDetail(HttpResponce* record);
    void onRevengeMatch(HttpResponce* record);
    // Cup and betting rewards (MenuNoticeCenterRewards.cpp).
    void onCupRewards(HttpResponce* record);
    void onCupClaim(HttpResponce* record);
    void onBetRewards(HttpResponce* record);
    void onBetClaim(HttpResponce* record);
    // Drops the remembered cup claim button and its node.
    void forgetCupClaim();
    void revealWhenReady();

    static constexpr int8_t kNoticeAchievementBit = 0x40;

    NoticeTabs enterTab_ = kNoticeAnnouncements;
    PvPLogs pvpLogs_;
    CupRewards cupRewards_;
    BetMatches betMatches_;
    BetInfos betInfos_;
    Mails mails_;
    // Retained from the claim until its reply.
    engine::Node* cupClaimButton_ = nullptr;
    engine::Node* cupReceivedNode_ = nullptr;
    engine::Node* marker_ = nullptr;
    bool betTabOpened_ = false;
};

template <class Response>
inline bool MenuNoticeCenter::readNoticeReply(HttpResponce* record, Response& reply,
                                              bool checkAchievement) {
    if (checkAchievement) return readReply(record, reply);
    hideWebHint();
    record->deserialize(&reply);
    if (reply.Result < 0) {
        confirmWebResponceFail(reply.Message, reply.Result, record);
        return false;
    }
    if (reply.Result != 0 && (reply.Result & kNoticeAchievementBit) != 0)
        reply.__set_Result(static_cast<int8_t>(reply.Result - kNoticeAchievementBit));
    return true;
}

}  // namespace ferv
