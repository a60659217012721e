// The sign-up screen of a personal cup in its sign-up phase: the cup, its
// rules, rewards and last winner, the countdown to the opening and the end
// of the sign-up period, sign-up and sign-out, last season's bracket and the
// cup line-up. A later phase replaces it by the cup progress screen.
#pragma once

#include "screens/modes/MenuChampionshipSignUpBase.h"

namespace ferv {

class MenuAChampionship : public MenuChampionshipSignUpBase {
public:
    QUORVEL_SCENE_CREATE(MenuAChampionship)
    static constexpr const char* kLayoutFile = "res/uis/ccbAChampionship.ccbi";

    // ---- Virtual operations, in slot order, after those of the shared base ---
    virtual void onFormation(engine::Ref* sender);

    void onSignUp(engine::Ref* sender) override;
    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    void gotoNextChampionshipStep(int state, int startTime, int endTime, int serverTime) override;

    // Shows the button group of the signed-up flag.
    void setButtons();

protected:
    MenuAChampionship() : MenuChampionshipSignUpBase(false) {}

private:
    void fillControls();
    void onSignUpReply(HttpResponce* record);
    void onSignOutReply(HttpResponce* record);
    void onTeamFormationReply(HttpResponce* record);
};

}  // namespace ferv
