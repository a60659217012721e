// The guild screen. Without a guild the user searches guilds, browses the
// recommended ones or creates one; in a guild the screen shows the own
// guild's page with its members, and the form that edits the guild.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/base/MenuCommon.h"
#include "guild_types.h"
#include "updateGuildBase_types.h"

namespace QuorvelLib {
class Actor;
class ZelkItemData;
}  // namespace QuorvelLib

namespace ferv {

// The layout of each tab; index = tab - 1.
extern const char* const TAB_CCBS[8];
// The text ids of the join modes 0..2.
extern const int MODE_NAMES[3];
// The text ids of the guild roles 0..2 (0: no name).
extern const int ROLE_NAMES[3];

class MenuUnion : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnion)
    static constexpr const char* kLayoutFile = "res/uis/ccbUnionFlat.ccbi";
    static constexpr const char* kMemberPopupFile = "res/uis/ctrls/CtrlUnionMemberPopup.ccbi";
    static constexpr const char* kGuildPopupFile = "res/uis/ctrls/CtrlUnionPopup.ccbi";
    static constexpr const char* kGuildRowFile = "res/uis/ctrls/CtrlUnionListItemFlat.ccbi";
    static constexpr const char* kMemberRowFile = "res/uis/ctrls/CtrlUnionMemberFlat.ccbi";
    static constexpr const char* kApplicantRowFile = "res/uis/ctrls/CtrlUnionApplicantFlat.ccbi";
    static constexpr const char* kTitleRowFile = "res/uis/ctrls/CtrlFragmentRankTitle.ccbi";

    static constexpr int kGetGuildList = 801;
    static constexpr int kRowBoundEvent = 10242;
    static constexpr int kCreateGuild = 802;
    static constexpr int kUpdateGuildBase = 803;
    static constexpr int kQuitGuild = 805;
    static constexpr int kConfirmJoinGuild = 806;
    static constexpr int kPromoteGuildManager = 807;

    static constexpr int kSearchTab = 1;
    static constexpr int kCreateTab = 2;
    static constexpr int kRecommendTab = 3;
    static constexpr int kMyUnionTab = 5;
    static constexpr int kFormationTab = 7;
    static constexpr int kUpdateTab = 8;

    // Row ids of the member grid's titles.
    static constexpr int kApplicantsTitleId = -2;
    static constexpr int kMembersTitleId = -3;
    static constexpr int kApplicantsText = 480;
    static constexpr int kMembersText = 481;
    static constexpr int kEmptyNameText = 475;

    static constexpr float kRowStateYWithFans = 104.0f;
    static constexpr float kRowStateY = 87.0f;
    static constexpr float kPopupMenuX = 800.0f;
    static constexpr float kPopupHideDelay = 0.1f;

    ~MenuUnion() override;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onTab(engine::Ref* sender);
    virtual void onSearch(engine::Ref* sender);
    virtual void onUnionDetail(engine::Ref* sender, unsigned event);
    virtual void onUnionMember(engine::Ref* sender);
    virtual void onPrevMode(engine::Ref* sender);
    virtual void onNextMode(engine::Ref* sender);
    virtual void onDecFans(engine::Ref* sender);
    virtual void onIncFans(engine::Ref* sender);
    virtual void onDecLimit(engine::Ref* sender);
    virtual void onIncLimit(engine::Ref* sender);
    virtual void onIcon(engine::Ref* sender);
    virtual void onCreateUion(engine::Ref* sender);
    virtual void onQuit(engine::Ref* sender);
    virtual void onManage(engine::Ref* sender);
    virtual void onFormation(engine::Ref* sender);
    virtual void onVote(engine::Ref* sender);
    virtual void onCancel(engine::Ref* sender);
    virtual void onUpdateUion(engine::Ref* sender);
    virtual void onReject(engine::Ref* sender);
    virtual void onAgree(engine::Ref* sender);
    virtual void onDetail(engine::Ref* sender, unsigned event);
    virtual void onUserDetail(engine::Ref* sender);
    virtual void onSetManager(engine::Ref* sender);
    virtual void onRemoveManager(engine::Ref* sender);
    virtual void onDeleteUser(engine::Ref* sender);
    virtual void onHide(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void cleanup() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void initTabs();
    void setTabContent(int tab);
    void hidePopup();
    void hidePopupDelay();
    void initRecommendUnionList();
    void initMyUnionHomePage();
    void initMyUnionMemberList();
    void initUpdateMyUnion();
    void setUnionSymbol();
    // The emblem picker hands its choice back through this.
    void setTempUnionSymbol(int symbolId);
    // The text of a join mode; empty outside 0..2.
    static std::string getUnionConfirmMethodString(int mode);

    // ---- Read by tests and the emblem picker ----------------------------------
    int getCurrentTab() const { return currentTab_; }
    QuorvelLib::Actor* getTabContent() const { return tabContent_; }
    QuorvelLib::Actor* getMemberPopup() const { return memberPopup_; }
    int getJoinMode() const { return joinMode_; }
    int getMinFans() const { return minFans_; }
    int getPlayersPerUser() const { return playersPerUser_; }
    void setPlayersPerUser(int value) { playersPerUser_ = value; }
    int getFormEmblem() const { return formEmblem_; }
    int getPendingApplicants() const { return pendingApplicants_; }
    int getSelectedMember() const { return selectedMember_; }
    const std::map<int32_t, kickvale::structs::structGuildBase>& getListedGuilds() const {
        return listedGuilds_;
    }

protected:
    MenuUnion() = default;

private:
    // The member index of the entry with that user id; -1 when gone.
    static int memberIndexOf(int32_t userId);
    // The user id a member row or popup stands for; 0 for none.
    static int32_t rowUserId(engine::Ref* sender);
    static std::string roleText(int role);
    void sendQuit(int32_t userId);
    void sendPromote(bool upgrade);
    void sendConfirm(engine::Ref* sender, bool accept);
    kickvale::structs::structGuildBase formBase(kickvale::structs::structGuildBase base,
                                                const std::string& name,
                                                const std::string& brief) const;
    void sendGuildList(int type, const std::string& text, int tab);
    void refreshFormLabels();
    void solveGuildList(HttpResponce* record);
    void onGuildRowBound(engine::Ref* sender);
    void solveCreate(HttpResponce* record);
    void solveUpdate(HttpResponce* record);
    void solveQuit(HttpResponce* record);
    void solveConfirm(HttpResponce* record);
    void solvePromote(HttpResponce* record);

    int currentTab_ = kSearchTab;
    QuorvelLib::Actor* tabContent_ = nullptr;
    QuorvelLib::Actor* memberPopup_ = nullptr;
    QuorvelLib::Actor* guildPopup_ = nullptr;
    int listRequestTab_ = 0;
    int joinMode_ = 0;
    int minFans_ = 0;
    int playersPerUser_ = 2;
    std::map<int32_t, kickvale::structs::structGuildBase> listedGuilds_;
    // Kept as user ids: rows keep acting on their own member after a deletion.
    int32_t answeredApplicant_ = 0;
    bool accept_ = false;
    int pendingApplicants_ = 0;
    int selectedMember_ = -1;
    int32_t selectedUser_ = 0;
    int32_t leavingUser_ = -1;
    int32_t selectedGuild_ = 0;
    int formEmblem_ = 0;
    kickvale::transport::updateGuildBase::Request updateRequest_;
};

}  // namespace ferv
