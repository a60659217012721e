// The guild cup in its sign-up phase: the cup, its rules and rewards, last
// season's winning guild, the user's guild with its vote count, the vote,
// the cancel and last season's bracket. A guild enters by its members'
// votes; the signed-up flag of this screen is the user's own vote. A later
// phase replaces it by the guild progress screen.
#pragma once

#include "screens/modes/MenuChampionshipSignUpBase.h"

namespace ferv {

class MenuGuildChampionship : public MenuChampionshipSignUpBase {
public:
    QUORVEL_SCENE_CREATE(MenuGuildChampionship)
    static constexpr const char* kLayoutFile = "res/uis/ccbAChampionshipGuildNew.ccbi";
    static constexpr int kVoteGuildLeague = 809;

    void onSignUp(engine::Ref* sender) override;
    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    // The user's vote, not the base's sign-up flag, which stays clear here.
    bool getIsSignUp() const override { return voted_; }
    void setIsSignUp(bool value) override { voted_ = value; }
    void gotoNextChampionshipStep(int state, int startTime, int endTime, int serverTime) override;

    // Shows the button group of the user's own vote.
    void setButtons();

protected:
    MenuGuildChampionship() : MenuChampionshipSignUpBase(true) {}

private:
    void fillControls();
    void showVotes();
    void onVoteReply(HttpResponce* record);

    bool voted_ = false;
};

}  // namespace ferv
