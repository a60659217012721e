// The leaderboards: users by fans, guilds, PvP by credit and the ladder by
// reputation, each tab with the user's own place pinned beside its list, and
// the PvP credit period with its countdown, waiting rewards and reward table.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/MenuCommon.h"
#include "getLeaderBoard_types.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

class MenuLeaderboard : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLeaderboard)
    static constexpr const char* kLayoutFile = "res/uis/ccbLeaderboardFlat.ccbi";
    static constexpr const char* kPopupFile = "res/uis/ctrls/CtrlUnionPopup.ccbi";
    static constexpr const char* kUserRowFile = "res/uis/ctrls/CtrlLeaderboardItemUserFlat.ccbi";
    static constexpr const char* kPvpRowFile = "res/uis/ctrls/CtrlLeaderboardItemPvpFlat.ccbi";
    static constexpr const char* kLadderRowFile =
        "res/uis/ctrls/CtrlLeaderboardItemLadderFlat.ccbi";
    static constexpr const char* kUnionRowFile = "res/uis/ctrls/CtrlLeaderboardItemUnionFlat.ccbi";
    static constexpr const char* kPaddingFile = "res/uis/ccbPlayerCardPadding.ccbi";

    static constexpr int kGetLeaderBoard = 400;
    static constexpr int kGetGuildDetail = 800;
    static constexpr int kJoinGuild = 804;
    static constexpr int kReceiveCreditRewards = 14000;

    enum Tab : int32_t { kUsers = 0, kGuilds = 1, kPvp = 2, kLadder = 3, kTabCount = 4 };

    using Board = kickvale::transport::getLeaderBoard::Response;

    ~MenuLeaderboard() override;

    // ---- Own virtual operations, in slot order --------------------------------
    virtual void onUnionList(engine::Ref* sender);
    virtual void onPvp(engine::Ref* sender);
    virtual void onUserList(engine::Ref* sender);
    virtual void onDetail(engine::Ref* sender, unsigned controlEvents);
    virtual void onUnionMember(engine::Ref* sender);
    virtual void onJoinUnion(engine::Ref* sender);
    virtual void onHide(engine::Ref* sender, unsigned controlEvents);
    virtual void onListDataBind(engine::Ref*) {}
    virtual void onOpened(engine::Node*) {}
    virtual void onShowBonus(engine::Ref* sender);
    virtual void onReceiveBonus(engine::Ref* sender);
    virtual void onLadder(engine::Ref* sender);
    // An animation played on the screen itself has ended.
    void onAnimationComplete(const std::string& name, int sequenceId) override;

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void cleanup() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void getLadderInfo();
    void setUserList();
    void setUnionList();
    void setPvpList();
    void setLadderList();
    void hidePopup();
    void updateCreditTimeRemain();

    int32_t getCurrentTab() const { return currentTab_; }
    const Board& getBoard(Tab tab) const { return boards_[tab]; }
    QuorvelLib::Actor* getUnionPopup() const { return unionPopup_; }

protected:
    MenuLeaderboard() = default;

private:
    // Marker, current tab, and the tab's request while its list is empty.
    void showTab(engine::Ref* sender, Tab tab);
    // A user tab's own entry and rows.
    void setUserRows(Tab tab);
    // The own entry's rank on a user tab: MyPos + 1 on the users tab.
    int ownRank(Tab tab) const;
    void solveBoard(HttpResponce* record);
    void solveGuildDetail(HttpResponce* record);
    void solveJoin(HttpResponce* record);
    void solveCreditRewards(HttpResponce* record);

    int32_t selectedGuild_ = 0;
    Board boards_[kTabCount];
    int32_t currentTab_ = kUsers;
    QuorvelLib::Actor* unionPopup_ = nullptr;
    std::string shownTimeRemain_;
};

}  // namespace ferv
