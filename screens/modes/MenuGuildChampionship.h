// The guild cup sign-up screen.
#pragma once

#include "screens/modes/MenuChampionshipBase.h"

namespace ferv {

class MenuGuildChampionship : public MenuChampionshipBase {
public:
    QUORVEL_SCENE_CREATE(MenuGuildChampionship)
    static constexpr const char* kLayoutFile = "res/uis/ccbAChampionshipGuildNew.ccbi";

    bool onInit() override;

protected:
    MenuGuildChampionship() = default;
};

}  // namespace ferv
