// The search for a club to attack, drawn over the screen that opened it.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuPvPSearch : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuPvPSearch)
    static constexpr const char* kLayoutFile = "res/uis/ccbPvPSearchNew.ccbi";

    bool onInit() override;

protected:
    MenuPvPSearch() = default;
};

}  // namespace ferv
