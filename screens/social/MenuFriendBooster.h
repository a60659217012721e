// The friends club: friends calling for help, friends and guild friends,
// friend requests, recommended users with search, the booster slots and the
// invitations. The opener hands over the two counts of the home screen; each
// tab fetches its list on its first visit and keeps it for the screen's life.
// MenuFriendBooster.cpp holds the frame and the friend tabs,
// MenuFriendBoosterHelp.cpp the help and booster tabs and
// MenuFriendBoosterInvites.cpp the invitations.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "booster_types.h"
#include "core/base/MenuCommon.h"
#include "queryInvitationStatus_types.h"
#include "userBriefInfo_types.h"

namespace engine {
class Node;
}

namespace ferv {

class MenuFriendBooster : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFriendBooster)
    static constexpr const char* kLayoutFile = "res/uis/ccbFriendsClub.ccbi";
    static constexpr const char* kFriendRowFile = "res/uis/ctrls/CtrlFrienditem.ccbi";
    static constexpr const char* kRequestRowFile = "res/uis/ctrls/CtrlFriendRequestitem.ccbi";
    static constexpr const char* kSearchRowFile = "res/uis/ctrls/CtrlSearchFrienditem.ccbi";
    static constexpr const char* kNeedHelpRowFile = "res/uis/ctrls/CtrlFriendNeedHelpitem.ccbi";
    static constexpr const char* kBoosterRowFile = "res/uis/ctrls/CtrlBooster.ccbi";
    static constexpr const char* kInviteRowFile = "res/uis/ctrls/CtrlInvoteBonusItem.ccbi";
    static constexpr const char* kInviteTitleRowFile = "res/uis/ctrls/CtrlInvitedUserTitle.ccbi";

    static constexpr int kSearchFriends = 300;
    static constexpr int kRequestFriend = 301;
    static constexpr int kResponceFriend = 302;
    static constexpr int kGetFriendRequests = 303;
    static constexpr int kGetFriends = 304;
    static constexpr int kCallHelp = 305;
    static constexpr int kGetHelpRemainTime = 306;
    static constexpr int kGetBoosters = 307;
    static constexpr int kBuySlot = 308;
    static constexpr int kGetFriendsCallingHelp = 309;
    static constexpr int kBoostFriend = 310;
    static constexpr int kDeleteFriend = 311;
    static constexpr int kRecommendFriends = 9000;
    static constexpr int kQueryInvitationStatus = 20000;
    static constexpr int kInputInvitationCode = 20001;
    static constexpr int kClaimInvitationRewards = 20002;

    // Dialog ids of the two confirmations.
    static constexpr int kBuySlotGuid = 0;
    static constexpr int kDeleteFriendGuid = 1;
    static constexpr int kDialogYes = 10;
    // Four filled slots are the most that help.
    static constexpr int kFullBoosters = 4;
    // The claim of the reward for having been invited.
    static constexpr int kInvitedRewardIndex = -1;
    // Bit sets of 16 bits: users from this index on read as not claimed.
    static constexpr int kClaimBits = 16;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual float getRemainTime() const { return remainTime_; }
    virtual void setRemainTime(float seconds) { remainTime_ = seconds; }
    virtual int getFriendRequestCount() const { return friendRequestCount_; }
    // Set between create_noinit() and the initialisation.
    virtual void setFriendRequestCount(int count) { friendRequestCount_ = count; }
    virtual int getFriendCallHelpCount() const { return friendCallHelpCount_; }
    virtual void setFriendCallHelpCount(int count) { friendCallHelpCount_ = count; }
    virtual void onAddFriend(engine::Ref* sender);
    virtual void onRequests(engine::Ref* sender);
    virtual void onFriends(engine::Ref* sender);
    virtual void onRefuse(engine::Ref* sender);
    virtual void onPass(engine::Ref* sender);
    virtual void onCallHelp(engine::Ref* sender);
    virtual void onHelpFriend(engine::Ref* sender);
    virtual void onBuySlot(engine::Ref* sender, unsigned event);
    virtual void onBoost(engine::Ref* sender);
    virtual void onDeleteFriend(engine::Ref* sender);
    virtual void onFriendDetail(engine::Ref* sender, unsigned event);
    virtual void onSearch(engine::Ref* sender);
    virtual void onAdd(engine::Ref* sender);
    virtual void onRCMFriends(engine::Ref* sender);
    virtual void onHelpSlot(engine::Ref* sender);
    virtual void onInviteCode(engine::Ref* sender);
    virtual void onRewardsDetail(engine::Ref* sender, unsigned event);
    virtual void onInputCode(engine::Ref* sender);
    virtual void onGetRewards(engine::Ref* sender);
    virtual void onBoosterListReachTop(engine::Ref* sender);
    virtual void onNeedHelpListReachTop(engine::Ref* sender);
    virtual void onFriendsListReachTop(engine::Ref* sender);
    virtual void onFriendsRequestListReachTop(engine::Ref* sender);
    virtual void onFadeInEnd(engine::Ref*) {}
    virtual void onUnionList(engine::Ref*) {}
    virtual void onUserList(engine::Ref*) {}

    // Fails when the layout cannot be read: the club has nothing to show.
    bool onInit() override;
    // The help countdown.
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    // ---- Help and boosters (MenuFriendBoosterHelp.cpp) ----------------------
    void getHelpRemainTime();
    // Shows the call area (true) or the countdown area.
    void switchCallButton(bool canCall);
    void updateBoostLimit();
    void getHelp();
    void getBoosters();
    void refreshBoosters();
    void refreshFriendsCallingHelp(
        const std::vector<kickvale::structs::structUserBriefBase>& users);

    // ---- Invitations (MenuFriendBoosterInvites.cpp) -------------------------
    void getInvitationStatus();
    void refreshInvotes();
    // index < 0: the reward for having been invited; else the invited user's.
    void getInvitationRewards(int index);
    // The code popup over this screen accepted a code.
    void onInvitationCodeSuccess();

    // ---- Read by tests ---------------------------------------------------------
    const std::vector<kickvale::structs::Booster>& getBoosterList() const { return boosters_; }
    const std::vector<kickvale::structs::structUserBriefBase>& getRecommended() const {
        return recommended_;
    }
    const std::map<int32_t, kickvale::structs::structUserBriefBase>& getBriefs() const {
        return briefs_;
    }
    const kickvale::transport::queryInvitationStatus::Response& getInvitationStatusRecord() const {
        return invitationStatus_;
    }
    bool getRewardClaimed() const { return rewardClaimed_; }
    int getFilledBoosters() const { return filledBoosters_; }

protected:
    MenuFriendBooster() = default;

private:
    void moveChoice(engine::Ref* sender);
    void linkTabs();
    void chooseFirstTab();
    void revealWhenReady();
    void updateRedPoints();
    void rebuildUserList(const char* list, const char* emptyLabel, const char* file,
                         const std::vector<kickvale::structs::structUserBriefBase>& users,
                         bool withDelete, bool leaveSelfOut);
    void showRecommended(const std::vector<kickvale::structs::structUserBriefBase>& users);
    void sendRowCall(engine::Ref* sender, int serviceId, int kind);
    void sendDelete(int32_t friendId);
    void sendBuySlot(int slot);
    // A slot's two prices; false (logged) when the table lacks one.
    static bool slotPrices(size_t index, int& soft, int& hard);

    // Reply handlers; true when the record was theirs.
    bool solveFriendReplies(HttpResponce* record);
    bool solveHelpReplies(HttpResponce* record);
    bool solveInviteReplies(HttpResponce* record);
    void onRemainTime(int leftTime);

    float remainTime_ = 0.f;
    int friendRequestCount_ = 0;
    int friendCallHelpCount_ = 0;
    std::vector<kickvale::structs::Booster> boosters_;
    int filledBoosters_ = 0;
    bool helpsLoaded_ = false;
    bool friendsLoaded_ = false;
    bool requestsLoaded_ = false;
    bool invitationStatusLoaded_ = false;
    bool rewardClaimed_ = false;
    std::vector<kickvale::structs::structUserBriefBase> friends_;
    std::vector<kickvale::structs::structUserBriefBase> guildFriends_;
    std::map<int32_t, kickvale::structs::structUserBriefBase> briefs_;
    std::vector<kickvale::structs::structUserBriefBase> recommended_;
    engine::Node* choice_ = nullptr;
    std::string shownRemainTime_;
    kickvale::transport::queryInvitationStatus::Response invitationStatus_;
};

}  // namespace ferv
