// The end screen of a replayed match. This form holds its layout and the screen base's way back.
#pragma once

#include "core/MenuCommon.h"

namespace ferv {

class ScnGameEndReplay : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(ScnGameEndReplay)
    static constexpr const char* kLayoutFile = "res/ingames/ccbGameEndReplay.ccbi";

    bool onInit() override;

protected:
    ScnGameEndReplay() = default;
};

}  // namespace ferv
