// The guild cup in progress: its phase, the guild's results and the bracket.
#pragma once

#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuGuildChampionshipFlow : public MenuChampionshipBase {
public:
    QUORVEL_SCENE_CREATE(MenuGuildChampionshipFlow)
    static constexpr const char* kLayoutFile = "res/uis/ccbChampionshipFlowGuild.ccbi";

    bool onInit() override;

protected:
    MenuGuildChampionshipFlow() = default;
};

}  // namespace ferv
