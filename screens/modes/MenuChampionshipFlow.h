// A personal cup after its sign-up phase: the stage title, the countdown to
// the end of the phase, the user's results with replays, and the schedule,
// the bracket and the cup line-up. It stays open through the phases and
// redraws itself in place when a later one arrives.
#pragma once

#include <string>

#include "getChampionshipResults_types.h"
#include "screens/modes/MenuChampionshipFlowBase.h"

namespace ferv {

class MenuChampionshipFlow : public MenuChampionshipFlowBase {
public:
    QUORVEL_SCENE_CREATE(MenuChampionshipFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionshipFlow.ccbi";
    // Where the line-up buttons go once the user is out of the cup.
    static constexpr float kWashedOutY = -102400.f;

    // ---- Virtual operations, in slot order, after those of the shared base ---
    virtual void onFormation(engine::Ref* sender);
    virtual void onCheckTeam(engine::Ref* sender);

    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    // "CUP_MANAGEMENT_COUNT_0" with the cup kind and the stage of the phase.
    static std::string lineUpEventName(int championshipId, int state);

protected:
    MenuChampionshipFlow() : MenuChampionshipFlowBase(false) {}
    // A user who is out of the cup has no line-up buttons any more.
    void onResultsShown(
        const kickvale::transport::getChampionshipResults::Response& reply) override;

private:
    // The cup line-up, asked for first when the client does not hold it.
    void showLineUp();
    void openLineUp();
    void onTeamFormationReply(HttpResponce* record);
};

}  // namespace ferv
