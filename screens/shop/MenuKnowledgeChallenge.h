// The football quiz. This form holds its layout and the way back; what the
// screen shows comes with its own work.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class MenuKnowledgeChallenge : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuKnowledgeChallenge)
    static constexpr const char* kLayoutFile = "res/uis/ccbSoccerKnowledgeChallenge.ccbi";

    bool onInit() override;

protected:
    MenuKnowledgeChallenge() = default;
};

}  // namespace ferv
