// The line-up editor. This form holds its layout, the editing switch that
// the opening screen sets and the way back; the pitch comes with its own
// work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuFormation : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuFormation)
    static constexpr const char* kLayoutFile = "res/uis/ccbTeamManage.ccbi";
    // Whether the next line-up shown may be edited; off shows it only.
    static bool s_isEnableEditing;

    bool onInit() override;

protected:
    MenuFormation() = default;
};

}  // namespace ferv
