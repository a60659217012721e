// The end screen of a match: both clubs, the score and the goals. This form holds its layout and the screen base's way back.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class ScnGameEnd : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(ScnGameEnd)
    static constexpr const char* kLayoutFile = "res/ingames/ccbGameEnd.ccbi";

    bool onInit() override;

protected:
    ScnGameEnd() = default;
};

}  // namespace ferv
