// The guild cup after its sign-up phase: the stage title, the countdown, the
// guild's results with replays, the schedule and the bracket. It asks for
// the user's guild when it opens and stays transparent until the guild is
// known; it then shows whether the guild takes part. Phases change in place.
#pragma once

#include "screens/modes/MenuChampionshipFlowBase.h"

namespace ferv {

class MenuGuildChampionshipFlow : public MenuChampionshipFlowBase {
public:
    QUORVEL_SCENE_CREATE(MenuGuildChampionshipFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionshipFlowGuild.ccbi";
    static constexpr int kGetGuildDetail = 800;

    bool onInit() override;
    void registerCallBackFuncs() override;
    void solveFinished(HttpResponce* record) override;
    // The match log with the id of the guild held now.
    void onReplay(engine::Ref* sender) override;

    // Shows the content, with "notJoin" when the guild takes no part.
    void initWithGuild(bool joined);

protected:
    MenuGuildChampionshipFlow() : MenuChampionshipFlowBase(true) {}

private:
    void onGuildDetailReply(HttpResponce* record);
};

}  // namespace ferv
