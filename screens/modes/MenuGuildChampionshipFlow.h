// The guild cup after its sign-up phase: the stage title, the countdown, the
// guild's results with replays, the schedule and the bracket. It asks for
// the user's guild when it opens and stays transparent until the guild is
// known; it then shows whether the guild takes part. Phases change in place.
#pragma once

#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuGuildChampionshipFlow : public MenuChampionshipBase {
public:
    QUORVEL_SCENE_CREATE(MenuGuildChampionshipFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionshipFlowGuild.ccbi";
    static constexpr int kGetGuildDetail = 800;
    static constexpr float kResultsSeconds = 10.f;

    // ---- Virtual operations, in slot order -----------------------------------
    virtual void onChart16(engine::Ref* sender);
    virtual void onSchedule(engine::Ref* sender);

    bool onInit() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void gotoNextChampionshipStep(int state, int startTime, int endTime, int serverTime) override;
    // The match log with the id of the guild held now.
    void onReplay(engine::Ref* sender) override;

    void setButtons();
    // Shows the content, with "notJoin" when the guild takes no part.
    void initWithGuild(bool joined);

protected:
    MenuGuildChampionshipFlow() = default;

private:
    static int32_t guildId();
    void onGuildDetailReply(HttpResponce* record);

    float resultsTimer_ = 0.f;
};

}  // namespace ferv
