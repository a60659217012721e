// The camp match: the camps' standings and the opponents to play.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuCampMatch : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCampMatch)
    static constexpr const char* kLayoutFile = "res/uis/ccbCampMatch.ccbi";

    bool onInit() override;

protected:
    MenuCampMatch() = default;
};

}  // namespace ferv
