// The stages of one campaign chapter and the way into a stage's match.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuStage : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStage)
    static constexpr const char* kLayoutFile = "res/uis/ccbStageMenu.ccbi";

    bool onInit() override;

protected:
    MenuStage() = default;
};

}  // namespace ferv
