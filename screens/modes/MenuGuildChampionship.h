// The guild cup in its sign-up phase: the cup, its rules and rewards, last
// season's winning guild, the user's guild with its vote count, the vote,
// the cancel and last season's bracket. A guild enters by its members'
// votes; the signed-up flag of this screen is the user's own vote. A later
// phase replaces it by the guild progress screen.
#pragma once

#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuGuildChampionship : public MenuChampionshipBase {
public:
    QUORVEL_SCENE_CREATE(MenuGuildChampionship)
    static constexpr const char* kLayoutFile = "res/uis/ccbAChampionshipGuildNew.ccbi";
    static constexpr int kVoteGuildLeague = 809;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual void onSignUp(engine::Ref* sender);
    virtual void onCancelSignUp(engine::Ref* sender);
    virtual void onLastSeason(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float dt) override { updateTimeInfo(dt); }
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    // The user's vote, not the base's sign-up flag, which stays clear here.
    bool getIsSignUp() const override { return voted_; }
    void setIsSignUp(bool value) override { voted_ = value; }
    void gotoNextChampionshipStep(int state, int startTime, int endTime, int serverTime) override;

    // Shows the button group of the user's own vote.
    void setButtons();

protected:
    MenuGuildChampionship() = default;

private:
    void fillControls();
    void showVotes();
    void onVoteReply(HttpResponce* record);

    bool voted_ = false;
};

}  // namespace ferv
