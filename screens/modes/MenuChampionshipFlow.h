// A personal cup after its sign-up phase: the stage title, the countdown to
// the end of the phase, the user's results with replays, and the schedule,
// the bracket and the cup line-up. It stays open through the phases and
// redraws itself in place when a later one arrives.
#pragma once

#include <string>

#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuChampionshipFlow : public MenuChampionshipBase {
public:
    QUORVEL_SCENE_CREATE(MenuChampionshipFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionshipFlow.ccbi";
    // Seconds between two results requests of the timer.
    static constexpr float kResultsSeconds = 10.f;
    // Where the line-up buttons go once the user is out of the cup.
    static constexpr float kWashedOutY = -102400.f;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual void onChart16(engine::Ref* sender);
    virtual void onSchedule(engine::Ref* sender);
    virtual void onFormation(engine::Ref* sender);
    virtual void onCheckTeam(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void gotoNextChampionshipStep(int state, int startTime, int endTime, int serverTime) override;

    void setButtons();
    float getResultsTimer() const { return resultsTimer_; }
    // "CUP_MANAGEMENT_COUNT_0" with the cup kind and the stage of the phase.
    static std::string lineUpEventName(int championshipId, int state);

protected:
    MenuChampionshipFlow() = default;

private:
    // The cup line-up, asked for first when the client does not hold it.
    void showLineUp();
    void openLineUp();
    void onResultsReply(HttpResponce* record);
    void onVsMapReply(HttpResponce* record);
    void onScheduleReply(HttpResponce* record);
    void onTeamFormationReply(HttpResponce* record);

    float resultsTimer_ = 0.f;
};

}  // namespace ferv
